/*
 * Holds the routing tables of a six-destination router and answers queries from them, mostly
 * through lookup helpers of the base class. Destinations and mixer channels serve directly as
 * table positions, so reordering an entry changes the routing itself.
 */
#include "products/zel8/Zel8RoutingDefinition.h"

namespace
{
// Destinations 0 to 3 alternate left and right of the main mix, while 4 and 5 take the playback
// channel of their own number.
constexpr VyxTypes::RoutingSource defaultOutputRouting[] = {
    {VyxTypes::ROUTING_MAIN_MIX, 0}, {VyxTypes::ROUTING_MAIN_MIX, 1}, {VyxTypes::ROUTING_MAIN_MIX, 0},
    {VyxTypes::ROUTING_MAIN_MIX, 1}, {VyxTypes::ROUTING_DIRECT, 4},   {VyxTypes::ROUTING_DIRECT, 5}};

// Microphones are device inputs 0 to 3 and playback channels 6 on; the loop-back channels (playback
// channels 4 and 5) continue that run.
constexpr int defaultMixMap[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11};
} // namespace

const VyxTypes::RoutingSource& Zel8RoutingDefinition::getDefaultRouting(int destination, std::uint8_t) const
{
    return lookUpRouting(defaultOutputRouting, destination);
}

int Zel8RoutingDefinition::getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool,
                                                std::uint8_t) const
{
    return pairedRouterSourceIndex(source, destination, 6, 12, 14);
}

// Mixer channel 3 gives input 3, but channel 4, the first playback channel, gives 6, because the
// map skips inputs 4 and 5.
int Zel8RoutingDefinition::getDefaultInputForMixNode(unsigned int inputChannel, unsigned int) const
{
    return lookUpInput(defaultMixMap, inputChannel);
}

// Everything from 2 up counts as a headphone output, including the loop-back destinations 4 and 5.
VyxTypes::OutputChannelType Zel8RoutingDefinition::getOutputChannelType(unsigned int destination) const
{
    return destination < 2 ? VyxTypes::LINE_OUTPUT : VyxTypes::HEADPHONE_OUTPUT;
}

const std::vector<RoutingDefinition>& Zel8RoutingDefinition::getRoutingDefinitions() const
{
    static const std::vector<RoutingDefinition> _routingDefinitions{
        {"MIC 1", {VyxTypes::ROUTING_MIC_INPUT, 0}, true, true},
        {"MIC 2", {VyxTypes::ROUTING_MIC_INPUT, 1}, true, true},
        {"MIC 3", {VyxTypes::ROUTING_MIC_INPUT, 2}, true, true},
        {"MIC 4", {VyxTypes::ROUTING_MIC_INPUT, 3}, true, true},
        {"DAW 1", {VyxTypes::ROUTING_DIRECT, 0}, true, true},
        {"DAW 2", {VyxTypes::ROUTING_DIRECT, 1}, true, true},
        {"DAW 3", {VyxTypes::ROUTING_DIRECT, 2}, true, true},
        {"DAW 4", {VyxTypes::ROUTING_DIRECT, 3}, true, true},
        {"LOOP-BACK", {VyxTypes::ROUTING_DIRECT, 4}, true, true},
        {"LOOP-BACK", {VyxTypes::ROUTING_DIRECT, 5}, true, true}};
    return _routingDefinitions;
}

/*
 * Answers routing questions from small fixed tables, with the base class helpers doing the
 * lookups. The answers depend on the arguments alone, and no device state is read.
 */
#include "products/zel4/Zel4RoutingDefinition.h"

namespace
{
// Indexed by destination: 0 and 1 take the two sides of the main mix, while 2 and 3 take direct
// channels 2 and 3, the loop-back playback pair.
constexpr VyxTypes::RoutingSource defaultOutputRouting[] = {{VyxTypes::ROUTING_MAIN_MIX, 0},
                                                            {VyxTypes::ROUTING_MAIN_MIX, 1},
                                                            {VyxTypes::ROUTING_DIRECT, 2},
                                                            {VyxTypes::ROUTING_DIRECT, 3}};

// Indexed by mixer input channel. The microphones keep 0 and 1, and playback channels 2 to 5 map
// to 4 to 7, so channel 3 gives 5.
constexpr int defaultMixMap[] = {0, 1, 4, 5, 6, 7};
} // namespace

const VyxTypes::RoutingSource& Zel4RoutingDefinition::getDefaultRouting(int destination, std::uint8_t) const
{
    return lookUpRouting(defaultOutputRouting, destination);
}

int Zel4RoutingDefinition::getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool,
                                                std::uint8_t) const
{
    return pairedRouterSourceIndex(source, destination, 4, 8, 10);
}

int Zel4RoutingDefinition::getDefaultInputForMixNode(unsigned int inputChannel, unsigned int) const
{
    return lookUpInput(defaultMixMap, inputChannel);
}

VyxTypes::OutputChannelType Zel4RoutingDefinition::getOutputChannelType(unsigned int destination) const
{
    return destination < 2 ? VyxTypes::LINE_OUTPUT : VyxTypes::HEADPHONE_OUTPUT;
}

const std::vector<RoutingDefinition>& Zel4RoutingDefinition::getRoutingDefinitions() const
{
    // Both loop-back rows share one name, so tell them apart by source index, 2 or 3.
    static const std::vector<RoutingDefinition> _routingDefinitions{
        {"MIC 1", {VyxTypes::ROUTING_MIC_INPUT, 0}, true, true},
        {"MIC 2", {VyxTypes::ROUTING_MIC_INPUT, 1}, true, true},
        {"DAW 1", {VyxTypes::ROUTING_DIRECT, 0}, true, true},
        {"DAW 2", {VyxTypes::ROUTING_DIRECT, 1}, true, true},
        {"LOOP-BACK", {VyxTypes::ROUTING_DIRECT, 2}, true, true},
        {"LOOP-BACK", {VyxTypes::ROUTING_DIRECT, 3}, true, true}};
    return _routingDefinitions;
}

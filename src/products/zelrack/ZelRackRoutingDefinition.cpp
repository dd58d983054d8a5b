/*
 * Translates between logical routing sources and the source numbers of two routers, and holds the
 * default routing of each. The tables are computed at compile time and indexed by destination or
 * mixer channel. The unit id picks the router, and the parity of the destination picks the left or
 * right side of a stereo source, so a pair has to start on an even destination. The source numbers
 * differ between the routers for the main mix but are shared for the cue mixes.
 */
#include "products/zelrack/ZelRackRoutingDefinition.h"

#include <array>

namespace
{
using VyxTypes::RoutingSource;

// Destinations 0 to 11 alternate left and right of the main mix, and 12 to 27 take direct sources
// 0 to 15. The closing ROUTING_NONE entry must stay last, because getDefaultRouting returns back()
// for unit ids it does not know.
constexpr std::array<RoutingSource, 29> makeDefaultOutputRouting()
{
    std::array<RoutingSource, 29> table{};
    for (int d = 0; d < 12; ++d)
        table[static_cast<size_t>(d)] = {VyxTypes::ROUTING_MAIN_MIX, d % 2};
    for (int d = 12; d < 28; ++d)
        table[static_cast<size_t>(d)] = {VyxTypes::ROUTING_DIRECT, d - 12};
    table[28] = {VyxTypes::ROUTING_NONE, 0};
    return table;
}

constexpr std::array<RoutingSource, 25> makeDefaultInputRouting()
{
    std::array<RoutingSource, 25> table{};
    for (int d = 0; d < 24; ++d)
        table[static_cast<size_t>(d)] = {VyxTypes::ROUTING_DIRECT, 24 + d};
    table[24] = {VyxTypes::ROUTING_NONE, 0};
    return table;
}

// Swaps the two blocks: the mixer lists device inputs first, while the sources list playback
// channels first. Mixer channel 0 (Mic 1) maps to 24, channel 23 to 47, and channel 24 (MAC 1) to
// 0.
constexpr std::array<int, 34> makeDefaultMixMap()
{
    std::array<int, 34> table{};
    for (int channel = 0; channel < 24; ++channel)
        table[static_cast<size_t>(channel)] = 24 + channel;
    for (int channel = 24; channel < 34; ++channel)
        table[static_cast<size_t>(channel)] = channel - 24;
    return table;
}

constexpr auto defaultOutputRouting = makeDefaultOutputRouting();
constexpr auto defaultInputRouting = makeDefaultInputRouting();
constexpr auto defaultMixMap = makeDefaultMixMap();

// In stereo each cue takes two numbers from 50 on, so cue 3 right is 50 + 6 + 1 = 57. In dual mono
// each cue has a single number from 59 on, so cue 3 is 62 on either side.
int cueSourceIndex(int cue, int parity, bool dualMono)
{
    return dualMono ? cue + 59 : 50 + 2 * cue + parity;
}
} // namespace

const VyxTypes::RoutingSource& ZelRackRoutingDefinition::getDefaultRouting(int destination,
                                                                           std::uint8_t unitId) const
{
    if (unitId == inputRouterUnitId)
        return lookUpRouting(defaultInputRouting, destination);
    if (unitId == outputRouterUnitId)
        return lookUpRouting(defaultOutputRouting, destination);
    return defaultOutputRouting.back();
}

int ZelRackRoutingDefinition::getRouterSourceIndex(VyxTypes::RoutingSource source, int destination,
                                                   bool dualMono, std::uint8_t unitId) const
{
    // Any unit id other than the input router's is treated as the output router.
    return unitId == inputRouterUnitId ? getInputSourceIndex(source, destination, dualMono)
                                       : getOutputSourceIndex(source, destination, dualMono);
}

// For direct sources the index names the left channel and the parity is added: index 0 gives 0 on
// an even destination and 1 on the odd one after it. ROUTING_NONE gives -1, and types without a
// case of their own, such as the main mix, give 48 or 49.
int ZelRackRoutingDefinition::getInputSourceIndex(VyxTypes::RoutingSource source, int destination,
                                                  bool dualMono) const
{
    const int parity = destination & 1;
    switch (source.type)
    {
    case VyxTypes::ROUTING_NONE:
        return -1;
    case VyxTypes::ROUTING_CUE_MIX:
        return cueSourceIndex(source.index, parity, dualMono);
    case VyxTypes::ROUTING_DIRECT:
        return source.index + parity;
    default:
        return 48 + parity;
    }
}

int ZelRackRoutingDefinition::getOutputSourceIndex(VyxTypes::RoutingSource source, int destination,
                                                   bool dualMono) const
{
    const int parity = destination & 1;
    switch (source.type)
    {
    // The index inside the source is not used here; the destination alone decides. Destination 7
    // gives 7, destination 8 gives 4 and destination 12 gives 8.
    case VyxTypes::ROUTING_DIRECT:
        // Line outputs take the playback channel of their own number; from the headphones on the
        // playback channels run four behind the destinations.
        return destination < 8 ? destination : destination - 4;
    case VyxTypes::ROUTING_MAIN_MIX:
        // The main mix has separate source numbers for headphones: destination 9 gives 68, while
        // line output 1 and digital output 13 both give 64.
        return getOutputChannelType(static_cast<unsigned int>(destination)) == VyxTypes::HEADPHONE_OUTPUT
                   ? 67 + parity
                   : 63 + parity;
    case VyxTypes::ROUTING_ALT_SPEAKERS:
        return 65 + 2 * source.index + parity;
    case VyxTypes::ROUTING_CUE_MIX:
        return cueSourceIndex(source.index, parity, dualMono);
    default:
        return 67 + parity;
    }
}

int ZelRackRoutingDefinition::getDefaultInputForMixNode(unsigned int inputChannel, unsigned int) const
{
    return lookUpInput(defaultMixMap, inputChannel);
}

VyxTypes::OutputChannelType ZelRackRoutingDefinition::getOutputChannelType(unsigned int destination) const
{
    if (destination < 8)
        return VyxTypes::LINE_OUTPUT;
    if (destination < 12)
        return VyxTypes::HEADPHONE_OUTPUT;
    return VyxTypes::DIGITAL_OUTPUT;
}

const std::vector<RoutingDefinition>& ZelRackRoutingDefinition::getRoutingDefinitions() const
{
    // The third field is true for just those sources that monoSourceFromText accepts, the cue
    // mixes and direct.
    static const std::vector<RoutingDefinition> _routingDefinitions{
        {"MAIN\nMIX", {VyxTypes::ROUTING_MAIN_MIX, 0}, false, true},
        {"ALT\nSPK", {VyxTypes::ROUTING_ALT_SPEAKERS, 0}, false, true},
        {"CUE\nA", {VyxTypes::ROUTING_CUE_MIX, 0}, true, true},
        {"CUE\nB", {VyxTypes::ROUTING_CUE_MIX, 1}, true, true},
        {"CUE\nC", {VyxTypes::ROUTING_CUE_MIX, 2}, true, true},
        {"CUE\nD", {VyxTypes::ROUTING_CUE_MIX, 3}, true, true},
        {"DAW\nTHRU", {VyxTypes::ROUTING_DIRECT, 0}, true, false}};
    return _routingDefinitions;
}

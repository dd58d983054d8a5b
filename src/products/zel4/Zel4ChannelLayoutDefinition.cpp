/*
 * Supplies the fixed table of mixer channels, built on the first call and then shared by
 * reference.
 */
#include "products/zel4/Zel4ChannelLayoutDefinition.h"

const std::vector<VyxTypes::ChannelDefinition>& Zel4ChannelLayoutDefinition::getChannelDefinitions() const
{
    using namespace VyxTypes;
    // Rows with the same pair name form a stereo pair. The six input rows come first, so playback
    // sits at positions 2 to 5, the range that Zel4Defaults links.
    static const std::vector<ChannelDefinition> _channelDefinitions{
        {0, ANALOGUE_INPUT, 0, "MIC 1", "MIC 1|2", true, false},
        {0, ANALOGUE_INPUT, 1, "MIC 2", "MIC 1|2", true, false},
        {0, DAW_INPUT, 0, "MAIN OUT 1", "MAIN OUTPUT 1|2", true, false},
        {0, DAW_INPUT, 1, "MAIN OUT 2", "MAIN OUTPUT 1|2", true, false},
        {0, DAW_INPUT, 2, "LOOP-BACK 1", "LOOP-BACK 1|2", true, false},
        {0, DAW_INPUT, 3, "LOOP-BACK 2", "LOOP-BACK 1|2", true, false},
        {1, LOOPBACK_MIX_OUTPUT, 0, "LOOP-BACK L", "LOOP-BACK MIX", false, false},
        {1, LOOPBACK_MIX_OUTPUT, 1, "LOOP-BACK R", "LOOP-BACK MIX", false, false}};
    return _channelDefinitions;
}

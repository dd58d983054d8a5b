/*
 * Supplies the fixed table of mixer inputs and outputs, built on the first call and shared by
 * reference afterwards.
 */
#include "products/zel8/Zel8ChannelLayoutDefinition.h"

const std::vector<VyxTypes::ChannelDefinition>& Zel8ChannelLayoutDefinition::getChannelDefinitions() const
{
    using namespace VyxTypes;
    // The row order matters to other code: four microphones fill positions 0 to 3 and playback
    // fills 4 to 9, the range that Zel8Defaults links. LOOP-BACK 1 is playback index 4, matching
    // the direct source chosen there for the loop-back.
    static const std::vector<ChannelDefinition> _channelDefinitions{
        {0, ANALOGUE_INPUT, 0, "MIC 1", "MIC 1+2", true, true},
        {0, ANALOGUE_INPUT, 1, "MIC 2", "MIC 1+2", true, true},
        {0, ANALOGUE_INPUT, 2, "MIC 3", "MIC 3+4", true, true},
        {0, ANALOGUE_INPUT, 3, "MIC 4", "MIC 3+4", true, true},
        {0, DAW_INPUT, 0, "MAC 1", "MAC 1+2", true, false},
        {0, DAW_INPUT, 1, "MAC 2", "MAC 1+2", true, false},
        {0, DAW_INPUT, 2, "MAC 3", "MAC 3+4", true, false},
        {0, DAW_INPUT, 3, "MAC 4", "MAC 3+4", true, false},
        {0, DAW_INPUT, 4, "LOOP-BACK 1", "LOOP-BACK 1+2", true, false},
        {0, DAW_INPUT, 5, "LOOP-BACK 2", "LOOP-BACK 1+2", true, false},
        {1, MAIN_MIX_OUTPUT, 0, "OUTPUT 1", "OUTPUTS 1+2", true, false},
        {1, MAIN_MIX_OUTPUT, 1, "OUTPUT 2", "OUTPUTS 1+2", true, false},
        {1, ARTIST_MIX_OUTPUT, 0, "OUTPUT 3", "OUTPUTS 3+4", false, false},
        {1, ARTIST_MIX_OUTPUT, 1, "OUTPUT 4", "OUTPUTS 3+4", false, false}};
    return _channelDefinitions;
}

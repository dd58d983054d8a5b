/*
 * Builds the channel table once, on the first request, and returns a reference to that same table
 * afterwards. Inputs come first and outputs after them, and the index inside each row restarts at
 * 0 for every channel type.
 */
#include "products/zelrack/ZelRackChannelLayoutDefinition.h"

namespace
{
void addInputGroup(std::vector<VyxTypes::ChannelDefinition>& rows, VyxTypes::ChannelType type,
                   const juce::String& prefix, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Rounds down to the odd number that starts the pair: i = 5 gives first = 5, so the row is
        // named "Mic 6" and its pair "Mic 5+6". An odd count would name a partner that has no row.
        const int first = i - i % 2 + 1;
        rows.push_back({0, type, i, prefix + " " + juce::String(i + 1),
                        prefix + " " + juce::String(first) + "+" + juce::String(first + 1), true, false});
    }
}

std::vector<VyxTypes::ChannelDefinition> makeChannelDefinitions()
{
    std::vector<VyxTypes::ChannelDefinition> rows;
    addInputGroup(rows, VyxTypes::ANALOGUE_INPUT, "Mic", 8);
    addInputGroup(rows, VyxTypes::DIGITAL_INPUT, "Digi", 16);
    addInputGroup(rows, VyxTypes::DAW_INPUT, "MAC", 10);

    rows.push_back({1, VyxTypes::MAIN_MIX_OUTPUT, 0, "MASTER L", "MASTER MIX", false, false});
    rows.push_back({1, VyxTypes::MAIN_MIX_OUTPUT, 1, "MASTER R", "MASTER MIX", false, false});

    const char* const cueNames[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 8; ++i)
    {
        const juce::String pair = juce::String("CUE ") + cueNames[i / 2];
        rows.push_back(
            {1, VyxTypes::CUE_MIX_OUTPUT, i, pair + (i % 2 == 0 ? " L" : " R"), pair, false, false});
    }
    return rows;
}
} // namespace

const std::vector<VyxTypes::ChannelDefinition>& ZelRackChannelLayoutDefinition::getChannelDefinitions() const
{
    static const std::vector<VyxTypes::ChannelDefinition> _channelDefinitions = makeChannelDefinitions();
    return _channelDefinitions;
}

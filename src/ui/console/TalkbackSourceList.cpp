/*
 * Walks the mixer's inputs in order and turns them into combo entries, with a caller's rule naming
 * each item or leaving the channel out. The static helpers classify channels and look up inputs,
 * and hold no state between calls.
 */
#include "ui/console/TalkbackSourceList.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"

std::vector<TalkbackSourceList::Entry> TalkbackSourceList::build(const MixerModel& mixer, Grouping grouping,
                                                                 const ItemRule& rule)
{
    std::vector<Entry> entries;
    std::optional<VyxTypes::ChannelType> lastItemType;
    std::optional<VyxTypes::ChannelType> lastChannelType;

    for (auto* channel : mixer.getInputChannels())
    {
        const auto type = channel->getInputType();
        if (grouping == Grouping::beforeComputerChannels && carriesExternalAudio(type) &&
            lastChannelType != type)
            entries.push_back({});
        // Updated before the rule runs, so that a channel without an item still counts as the one
        // before the next.
        lastChannelType = type;

        const auto name = rule(*channel);
        if (!name.has_value())
            continue;

        // Analogue, analogue, digital gives separator, item, item, separator, item; skipped
        // channels never reach this test.
        if (grouping == Grouping::byItemType && lastItemType != type)
            entries.push_back({});
        lastItemType = type;
        entries.push_back({static_cast<int>(channel->getInputChannelIndex()), *name});
    }
    return entries;
}

bool TalkbackSourceList::carriesExternalAudio(VyxTypes::ChannelType type)
{
    switch (type)
    {
    case VyxTypes::DAW_INPUT:
    case VyxTypes::TALKBACK_INPUT:
        return true;
    case VyxTypes::ANALOGUE_INPUT:
    case VyxTypes::DIGITAL_INPUT:
    case VyxTypes::MAIN_MIX_OUTPUT:
    case VyxTypes::CUE_MIX_OUTPUT:
    case VyxTypes::ARTIST_MIX_OUTPUT:
    case VyxTypes::LOOPBACK_MIX_OUTPUT:
        break;
    }
    return false;
}

bool TalkbackSourceList::isRightHalf(const InputChannelModel& channel)
{
    return channel.getMode() == InputChannelModel::STEREO_RIGHT;
}

InputChannelModel* TalkbackSourceList::findInput(const MixerModel& mixer, int index)
{
    // The sign is tested first, as -1 would become a huge index in the cast.
    return index >= 0 ? mixer.getInputChannel(static_cast<unsigned int>(index)) : nullptr;
}

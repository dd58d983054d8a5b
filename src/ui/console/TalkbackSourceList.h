#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/VyxTypes.h"

class InputChannelModel;
class MixerModel;

/** The talkback sources of a mixer as combo entries, in mixer order: the inputs that get an item and
    the separators between their groups. The talkback page and the talkback dialogue each say which
    channels get an item and under what text; the walk and the two ways of grouping are shared. */
class TalkbackSourceList
{
public:
    /** An item for a mixer input, or a separator (channel −1). */
    struct Entry
    {
        int channel = -1;
        juce::String name;

        bool isSeparator() const { return channel < 0; }
        bool operator==(const Entry& other) const { return channel == other.channel && name == other.name; }
    };

    enum class Grouping
    {
        /** A separator before every item whose channel type differs from the last item's, and
            before the first item. */
        byItemType,
        /** A separator before every DAW playback or talkback channel whose type differs from the
            channel before it, whether or not it gets an item. */
        beforeComputerChannels
    };

    /** The text of a channel's item, or nothing to leave the channel out. */
    using ItemRule = std::function<std::optional<juce::String>(const InputChannelModel&)>;

    static std::vector<Entry> build(const MixerModel& mixer, Grouping grouping, const ItemRule& rule);

    /** DAW playback and talkback channels carry audio from the computer: external talkback. */
    static bool carriesExternalAudio(VyxTypes::ChannelType type);
    /** The right half of a stereo pair is offered through its left channel. */
    static bool isRightHalf(const InputChannelModel& channel);
    /** The mixer's input, or null for an index that names none. */
    static InputChannelModel* findInput(const MixerModel& mixer, int index);

private:
    TalkbackSourceList() = delete;
};

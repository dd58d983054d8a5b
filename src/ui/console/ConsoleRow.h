#pragma once

#include <functional>
#include <numeric>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"

class InputChannelModel;
class MixerModel;

/** What the modern and classic console contents share about their row of strip containers: the
    key a container is kept under, how the mixer's channels of one type group into containers,
    laying the containers side by side, and the room the window has on its display. */
class ConsoleRow
{
public:
    /** A container's place in the row: by channel type, then by the index of its first channel
        among the channels of that type. */
    struct Key
    {
        VyxTypes::ChannelType type;
        unsigned int index;

        bool operator<(const Key& other) const
        {
            return type != other.type ? type < other.type : index < other.index;
        }
        bool operator==(const Key& other) const { return type == other.type && index == other.index; }
    };

    /** One container's channels: the partner is null for a single channel. */
    using GroupVisitor =
        std::function<void(unsigned int index, InputChannelModel* first, InputChannelModel* partner)>;

    /** Calls the visitor for every container of that type, in mixer order. A stereo-linkable channel
        pairs with the next one when that is of the same type and takes two index values; the
        others take one. A null mixer has none. */
    static void forEachGroup(const MixerModel* mixer, VyxTypes::ChannelType type, const GroupVisitor& visit);

    /** The containers' widths added up. */
    template <typename ContainerMap> static int widthOf(const ContainerMap& containers)
    {
        return std::accumulate(containers.begin(), containers.end(), 0,
                               [](int sum, const auto& entry) { return sum + entry.second->getWidth(); });
    }

    /** Puts the containers into the holder side by side in key order, each keeping its width and
        taking the height, and makes the holder just wide enough for them. */
    template <typename ContainerMap>
    static void layOut(ContainerMap& containers, juce::Component& holder, int height)
    {
        int x = 0;
        for (auto& entry : containers)
        {
            auto& container = *entry.second;
            if (container.getParentComponent() != &holder)
                holder.addChildComponent(container);
            container.setVisible(true);
            container.setBounds(x, 0, container.getWidth(), height);
            x += container.getWidth();
        }
        holder.setBounds(0, 0, x, height);
    }

    /** The width of the box around every display's user area. */
    static int desktopWidth();

    /** The room right of and below the top-left corner of the content's parent, within the user
        area of the display under it (the main display when none is); offScreen while the content is
        not showing. Two pixels are kept free at the right edge. */
    static juce::Point<int> availableSpace(const juce::Component& content, juce::Point<int> offScreen);
};

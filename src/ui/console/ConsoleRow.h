#pragma once

#include <functional>
#include <numeric>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"

class InputChannelModel;
class MixerModel;
class SystemModel;
class WindowContent;

/** What the modern and classic console contents share about their row of strip containers: the
    key a container is kept under, how the mixer's channels of one type group into containers, which
    of them get a container, laying the containers side by side, the flags of the row kept in the
    window's state, and the room the window has on its display. */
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

    /** False for a digital channel the optical ports do not carry now (the system model says);
        every other channel gets a container. */
    static bool carriesChannel(const SystemModel* systemModel, VyxTypes::ChannelType type,
                               unsigned int index);

    /** The container kept under that key; null when there is none. */
    template <typename ContainerMap>
    static auto* find(const ContainerMap& containers, VyxTypes::ChannelType type, unsigned int index)
    {
        const auto found = containers.find({type, index});
        return found != containers.end() ? found->second.get() : nullptr;
    }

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

    /** The content's own flex row (strips, then the sections) from left to right, packed at its
        right end. */
    static void setUpFlexBox(juce::FlexBox& flexBox);

    /** Writes whether the analogue, digital and DAW rows are shown into the window's state. */
    static void writeRowVisibility(WindowContent& content, juce::XmlElement& element);
    /** Shows or hides the three rows as the state says: analogue and DAW shown, digital hidden
        where it says nothing. */
    static void readRowVisibility(WindowContent& content, const juce::XmlElement& element);

    /** The width of the box around every display's user area. */
    static int desktopWidth();

    /** The room right of and below the top-left corner of the content's parent, within the user
        area of the display under it (the main display when none is); offScreen while the content is
        not showing. Two pixels are kept free at the right edge. */
    static juce::Point<int> availableSpace(const juce::Component& content, juce::Point<int> offScreen);
};

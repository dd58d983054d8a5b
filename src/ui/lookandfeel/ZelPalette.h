#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/lookandfeel/CustomColourIds.h"

/** The zel style's colours for the program's own colour ids: what ZelLookAndFeel registers, and
    what a view drawn under a look-and-feel that knows none of them (the classic one) takes instead. */
class ZelPalette
{
public:
    struct Entry
    {
        int colourId;
        juce::uint32 argb;
    };

    static constexpr std::array<Entry, 23> entries{{
        {CustomColourIds::panelBackgroundColourId, 0xff262626},
        {CustomColourIds::secondaryTextColourId, 0xff757575},
        {CustomColourIds::sectionBackgroundColourId, 0xff262626},
        {CustomColourIds::insetBackgroundColourId, 0xff1b1b1b},
        {CustomColourIds::dividerColourId, 0xff4b4b4b},
        {CustomColourIds::alternateBackgroundColourId, 0xff2f3032},
        {CustomColourIds::routingLineColourId, 0xff44484c},
        {CustomColourIds::primaryTextColourId, 0xffffffff},
        {CustomColourIds::thumbColourId, 0xff797a7c},
        {CustomColourIds::shadowColourId, 0x4f000000},
        {CustomColourIds::monitorBackgroundColourId, 0xff262626},
        {CustomColourIds::meterBackgroundColourId, 0xff262626},
        {CustomColourIds::meterUnlitColourId, 0xff09090c},
        {CustomColourIds::meterHighColourId, 0xfff4494a},
        {CustomColourIds::meterMidColourId, 0xffd4b730},
        {CustomColourIds::meterLowColourId, 0xff3bb386},
        {CustomColourIds::mixNeutralColourId, 0xff4b4b4b},
        {CustomColourIds::mix1ColourId, 0xff3bb386},
        {CustomColourIds::mix2ColourId, 0xffc99745},
        {CustomColourIds::mix3ColourId, 0xff068fd3},
        {CustomColourIds::mix4ColourId, 0xfffa005a},
        {CustomColourIds::mix5ColourId, 0xffffe500},
        {CustomColourIds::toggleOnColourId, 0xff4eb38a},
    }};

    /** The zel colour of the id; transparent for one the zel style does not register. */
    static juce::Colour colourFor(int colourId);

    /** The component's colour for one of our ids (its own, or its look-and-feel's), else the zel
        one: never a lookup of an id the look-and-feel does not know, which the framework asserts on. */
    static juce::Colour find(const juce::Component& component, int colourId);

private:
    ZelPalette() = delete;
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rules by which a product window takes back its saved place and size. */
class WindowGeometry
{
public:
    /** A saved corner this close to the user area's right or bottom edge is not kept. */
    static constexpr int edgeMargin = 24;

    /** The attribute as a whole number; the fallback when it is missing or not a number. A number
        beyond the int range is cut to it (the caller clamps it further). */
    static int readInt(const juce::XmlElement& element, const juce::String& name, int fallback);

    /** The user area (without panels and docks) of the display holding the point, or of the main
        display when none does. */
    static juce::Rectangle<int> userAreaAt(juce::Point<int> point);

    /** Whether a window whose top-left corner is there stays there: strictly inside the user area,
        and more than edgeMargin pixels from its right and bottom edges. */
    static bool keepsPosition(juce::Point<int> topLeft);

    /** The size within the limits and no larger than the user area (limits win over the area). */
    static juce::Point<int> clampSize(juce::Point<int> size, juce::Point<int> minimum,
                                      juce::Point<int> maximum, juce::Rectangle<int> userArea);
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rules by which a product window takes back its saved place and size. */
class WindowGeometry
{
public:
    static constexpr const char* xAttribute = "window-pos-x";
    static constexpr const char* yAttribute = "window-pos-y";
    static constexpr const char* widthAttribute = "window-width";
    static constexpr const char* heightAttribute = "window-height";

    /** A saved corner this close to the user area's right or bottom edge is not kept. */
    static constexpr int edgeMargin = 24;

    /** The attribute as a whole number; the fallback when it is missing or not a number. A number
        beyond the int range is cut to it (the caller clamps it further). */
    static int readInt(const juce::XmlElement& element, const juce::String& name, int fallback);

    /** Writes the window's corner and size as the four attributes of its saved state. */
    static void writeBounds(juce::XmlElement& state, juce::Rectangle<int> bounds);

    /** The saved top-left corner; 0 for a coordinate that is missing or not a number. */
    static juce::Point<int> readPosition(const juce::XmlElement& state);

    /** The saved size; the fallback's for a dimension that is missing or not a number. */
    static juce::Point<int> readSize(const juce::XmlElement& state, juce::Point<int> fallback);

    /** The user area (without panels and docks) of the display holding the point, or of the main
        display when none does. */
    static juce::Rectangle<int> userAreaAt(juce::Point<int> point);

    /** What a window that does not fit on the screen may become besides moved. */
    struct FitLimits
    {
        /** It shrinks no smaller. */
        juce::Point<int> minimum{1, 1};
        /** A width-to-height ratio that the window less ratioExcluded (its menu bar) keeps; 0 for none. */
        double aspectRatio = 0.0;
        juce::BorderSize<int> ratioExcluded;
        /** How far below the user area's top its own top stays at least, whatever its frame. */
        int topMargin = 0;
    };

    /** The bounds at which the window, with the window manager's frame around it (in physical
        pixels, on a display of that scale), lies wholly in the area. Bounds that fit are kept;
        others move as little as needed, and shrink only where the window is larger than the area,
        never below the minimum (keeping the ratio). Where even that cannot fit, the frame's corner
        goes to the area's top-left corner, so that the title bar can still be reached. A frame that
        would fill the area both ways falls a pixel short of it in one (the height where the
        minimum allows), as window managers take such a window as maximised. */
    static juce::Rectangle<int> fitInArea(juce::Rectangle<int> area, juce::Rectangle<int> bounds,
                                          juce::BorderSize<int> physicalFrame, double scale,
                                          const FitLimits& limits);

    /** Whether the window with its frame (physical pixels) lies wholly in the user area of the
        display holding its top-left corner. */
    static bool liesOnScreen(juce::Rectangle<int> bounds, juce::BorderSize<int> physicalFrame);

    /** The bounds at the limits' ratio where they have left it (a window manager may change a
        window's size itself): the largest size of that ratio within them, at the same corner, but
        no smaller than the minimum. Bounds a pixel's rounding off the ratio are kept. */
    static juce::Rectangle<int> keepRatio(juce::Rectangle<int> bounds, const FitLimits& limits);

    /** The bounds fitted into the user area of the display holding their top-left corner. */
    static juce::Rectangle<int> fitOnScreen(juce::Rectangle<int> bounds, juce::BorderSize<int> physicalFrame,
                                            const FitLimits& limits);

    /** Whether a window whose top-left corner is there stays there: strictly inside the user area
        of its display, and more than edgeMargin pixels from its right and bottom edges. */
    static bool keepsPosition(juce::Rectangle<int> userArea, juce::Point<int> topLeft);

    /** The size within the limits and no larger than the user area (limits win over the area). */
    static juce::Point<int> clampSize(juce::Point<int> size, juce::Point<int> minimum,
                                      juce::Point<int> maximum, juce::Rectangle<int> userArea);

    /** Gives the window this size at its saved corner when the corner keepsPosition, else centred
        in the main display's user area; either way fitted there with the frame it is expected to
        get (physical pixels). */
    static void place(juce::Component& window, juce::Point<int> savedPosition, juce::Point<int> size,
                      juce::BorderSize<int> physicalFrame, const FitLimits& limits);
};

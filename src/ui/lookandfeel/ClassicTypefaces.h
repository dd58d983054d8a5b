#pragma once

#include <juce_graphics/juce_graphics.h>

/** The classic style's two glyph faces: "Zurich BdEx BT" for every text and the marker face that
    fonts ask for by a name containing "delarge". Both are glyph typefaces (codes 1 to 255) copied
    from the embedded DejaVu Sans Bold. The copy costs tens of thousands of glyph look-ups, so it
    is made once per process, at first use, and every classic look-and-feel shares the result. */
class ClassicTypefaces
{
public:
    static constexpr const char* zurichName = "Zurich BdEx BT";
    static constexpr const char* delargeName = "delarge marker";

    static juce::Typeface::Ptr getZurich();
    static juce::Typeface::Ptr getDelarge();
};

#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small line symbols of the classic keys and lamps, each built to fill a square box (centred
    in the area given) and returned ready to fill: strokes are already widened to the given
    width, so one fill draws the symbol and one drop shadow makes it glow. */
class ClassicSymbols
{
public:
    /** A loudspeaker; crossed adds an X beside it (cut). */
    static juce::Path speaker(juce::Rectangle<float> area, float stroke, bool crossed);
    /** The polarity sign: a circle struck through. */
    static juce::Path polarity(juce::Rectangle<float> area, float stroke);
    static juce::Path microphone(juce::Rectangle<float> area, float stroke);
    static juce::Path eye(juce::Rectangle<float> area, float stroke);
    /** Two chain links, hooked into each other or pulled apart. */
    static juce::Path chain(juce::Rectangle<float> area, float stroke, bool linked);
    static juce::Path folder(juce::Rectangle<float> area, float stroke);
    static juce::Path bin(juce::Rectangle<float> area, float stroke);
    static juce::Path headphones(juce::Rectangle<float> area, float stroke);
    /** A rotary encoder seen from the front: a ring with a pointer and a few ticks. */
    static juce::Path encoder(juce::Rectangle<float> area, float stroke);
};

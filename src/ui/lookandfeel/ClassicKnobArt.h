#pragma once

#include <juce_graphics/juce_graphics.h>

/** The classic knobs and fader caps: the sprite strips of the volume and pan knobs, the tick
    scales laid under them, the hover rings, the shadow layers laid over them, and the caps of the
    cue and main faders. The knob pictures of one size share a centre, so the layers stack. */
class ClassicKnobArt
{
public:
    enum class Knob
    {
        volume,
        pan
    };

    /** Sweep of a knob from its first frame to its last, in radians either side of straight up. */
    static constexpr float halfTravel = 2.35619449f; // 135 degrees

    /** The knob's angle (0 = straight up) in frame f of a strip of n frames. */
    static float frameAngle(int frame, int frames);

    /** A strip of square frames stacked top to bottom, as many as the image is tall; the knob
        turns evenly from -135 to +135 degrees over them. */
    static void drawSprite(juce::Graphics& g, int frameSize, int frames, Knob knob);

    /** The ring of ticks round the knob; the pan scale also reads L and R at its ends. */
    static void drawScale(juce::Graphics& g, int size, Knob knob);

    /** A glow ring hugging the knob's edge, shown under the scale while the mouse is over it. */
    static void drawHoverRing(juce::Graphics& g, int size, Knob knob, juce::Colour colour);

    /** Shadow round the knob and a sheen across its top, laid over the knob: clear in between. */
    static void drawShadowLayer(juce::Graphics& g, int size, Knob knob);

    /** A fader cap with its centre mark in the colour; brighter under the mouse. */
    static void drawFaderCap(juce::Graphics& g, int width, int height, juce::Colour mark, bool over);
};

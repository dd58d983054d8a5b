#pragma once

#include <juce_graphics/juce_graphics.h>

/** The classic lamps and the small pieces of the panels: status lamps, clip lamps, lit encoder
    and output icons, the headphone symbol, line pieces, vents and the segmented meter bar. */
class ClassicLampArt
{
public:
    /** A round status lamp in the colour, glowing when lit. */
    static void drawStatusLamp(juce::Graphics& g, int width, int height, juce::Colour colour, bool lit);

    /** The clip lamp over a meter: dark, or lit red. */
    static void drawPeakLamp(juce::Graphics& g, int width, int height, bool lit);

    enum class Icon
    {
        headphone,
        speaker,
        encoder,
        encoderOver
    };

    /** A small icon on a clear ground: glowing in the accent, or plain white for the hover look. */
    static void drawIcon(juce::Graphics& g, int width, int height, Icon icon);

    /** The headphone sign beside the phones outputs. */
    static void drawPhonesSymbol(juce::Graphics& g, int width, int height);

    /** A horizontal line piece across the middle of the picture. */
    static void drawLinePiece(juce::Graphics& g, int width, int height);

    /** A bracket down the right of the picture, tying two outputs together. */
    static void drawLinkBar(juce::Graphics& g, int width, int height);

    /** A row of vent slots sunk into the panel. */
    static void drawVent(juce::Graphics& g, int width, int height);

    /** The meter bar on its background with its scale: segments on a 10-row pitch from the bottom
        edge, so every 5-pixel step of the half-size bar lights whole segments; green up to about
        -12 dB, yellow to -3 dB, red above. Unlit, the segments are dim glass. */
    static void drawMeter(juce::Graphics& g, int width, int height, bool lit);

    /** Segment pitch of the meter bar in picture rows. */
    static constexpr int meterPitch = 10;
};

#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the classic pictures share: the console's palette, the state a picture stands for and
    the surfaces every family is built from (brushed metal, recessed wells, keys, glows, captions).
    Pictures are drawn at twice the size they are shown at, so no stroke here is thinner than two
    pixels where it has to survive the halving. */
class ClassicArtKit
{
public:
    /** The look a picture stands for: mouse over it, pressed, toggled on. */
    struct State
    {
        bool over = false;
        bool down = false;
        bool on = false;
    };

    /** The two ends of a vertical fill, lightened or shaded together. */
    struct Shade
    {
        juce::Colour top, bottom;

        Shade brighter(float amount) const { return {top.brighter(amount), bottom.brighter(amount)}; }
        Shade darker(float amount) const { return {top.darker(amount), bottom.darker(amount)}; }
        Shade towards(juce::Colour tint, float amount) const
        {
            return {top.interpolatedWith(tint, amount), bottom.interpolatedWith(tint, amount)};
        }
        /** Brighter by lift under the mouse, then darker by sink when pressed or on. */
        Shade forLook(bool over, float lift, bool pressed = false, float sink = 0.0f) const
        {
            auto shade = *this;
            if (over)
                shade = shade.brighter(lift);
            if (pressed)
                shade = shade.darker(sink);
            return shade;
        }
    };

    // Charcoal and metal.
    static constexpr juce::uint32 panelTop = 0xff34343a;
    static constexpr juce::uint32 panelBottom = 0xff222226;
    static constexpr juce::uint32 socket = 0xff0e0e11;
    static constexpr juce::uint32 well = 0xff141418;
    static constexpr juce::uint32 capTop = 0xff55555e;
    static constexpr juce::uint32 capBottom = 0xff2e2e34;
    static constexpr juce::uint32 silverTop = 0xffdcdce2;
    static constexpr juce::uint32 silverBottom = 0xffa4a4ac;
    static constexpr juce::uint32 text = 0xffe6e6ec;
    static constexpr juce::uint32 textDim = 0xffa8a8b2;

    // Accent and lamps.
    static constexpr juce::uint32 accent = 0xffa468c5;
    static constexpr juce::uint32 accentLight = 0xffb481d0;
    static constexpr juce::uint32 lampRed = 0xffff3b30;
    static constexpr juce::uint32 lampOrange = 0xffff9326;
    static constexpr juce::uint32 lampYellow = 0xffffd02e;
    static constexpr juce::uint32 lampGreen = 0xff42d96b;
    static constexpr juce::uint32 cueA = 0xffe8473c;
    static constexpr juce::uint32 cueB = 0xff3d86f0;

    /** The charcoal of an unlit key cap. */
    static Shade capShade() { return {juce::Colour(capTop), juce::Colour(capBottom)}; }

    /** A whole picture of that size. */
    static juce::Rectangle<float> bounds(int width, int height)
    {
        return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }

    /** The classic caption face at a height in picture pixels. */
    static juce::Font font(float height);

    /** Horizontal brushed metal between two colours, clipped to a rounded rectangle; the streaks
        come from the seed, so the same call always gives the same picture. */
    static void fillBrushed(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top,
                            juce::Colour bottom, int seed);

    /** A recess: dark fill, shadow along the top edge, a thin light lip along the bottom. */
    static void drawWell(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill);

    /** A soft halo of the colour around a rounded rectangle, fading out over spread pixels. */
    static void drawGlow(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour colour,
                         float spread);

    /** A hardware key in its socket filling the area: charcoal when off, lit in the colour when on,
        brighter and ringed in the hover colour under the mouse, pressed in when down. Returns the
        cap's face, where the symbol goes (moved down with a pressed key). */
    static juce::Rectangle<float> drawKey(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                                          State state, juce::Colour lit,
                                          juce::Colour hover = juce::Colour(accentLight));

    /** The colour a symbol takes on a key in that state: light on charcoal, dark or white on a lit
        cap, whichever reads better on it. */
    static juce::Colour symbolColour(State state, juce::Colour lit);

    /** A path standing off the panel: a dark copy of it 1.5 pixels lower, then the path itself. */
    static void fillRaised(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                           float shadowAlpha = 0.5f);

    /** Centred text in the caption face, squeezed to fit the width. */
    static void drawCaption(juce::Graphics& g, const juce::String& caption, juce::Rectangle<float> area,
                            float height, juce::Colour colour);

    /** A round lamp: a bezel, then a dark lens or, lit, a glowing one in the colour. */
    static void drawLamp(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool lit);

    /** A cross-head screw in the corner of a panel. */
    static void drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius);
};

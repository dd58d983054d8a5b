#pragma once

#include <array>

#include <juce_graphics/juce_graphics.h>

/** The pictures of one classic image button and the rule that picks one of them for the button's
    look (idle, under the mouse, pressed) and toggle state. The pictures come from ClassicArtwork
    at twice the size at which the button shows them. */
class ClassicButtonImages
{
public:
    /** Which picture each of the six looks shows; a look without a picture draws nothing. */
    enum class Scheme
    {
        fourState,          // no separate down picture: pressed shows the over picture
        sixState,           // a down picture of its own for either toggle state
        pressedShowsOverOn, // pressed while off already shows the on picture
        twoImage,           // blind to the toggle state
        save,               // blind to the toggle state; pressed shows overOn
        combo,              // on shows overOn only under the mouse
        assign,             // like combo, and pressed shows overOn while off too
        lampIcon,           // only while on, one picture
        encoderIcon         // off shows only under the mouse; on shows the active picture
    };

    enum class Picture
    {
        none,
        normal,
        over,
        down,
        normalOn,
        overOn,
        downOn
    };

    /** Picture names; an empty one leaves that picture out. For the icons, normalOn is the lamp
        or active picture. */
    struct Names
    {
        // A constructor rather than an aggregate, so that a family with fewer pictures lists
        // only those.
        Names(juce::String normal_, juce::String over_ = {}, juce::String down_ = {},
              juce::String normalOn_ = {}, juce::String overOn_ = {}, juce::String downOn_ = {})
            : normal(std::move(normal_)), over(std::move(over_)), down(std::move(down_)),
              normalOn(std::move(normalOn_)), overOn(std::move(overOn_)), downOn(std::move(downOn_))
        {
        }

        juce::String normal;
        juce::String over;
        juce::String down;
        juce::String normalOn;
        juce::String overOn;
        juce::String downOn;
    };

    ClassicButtonImages(Scheme scheme, const Names& names);

    /** normal, over, normalOn and overOn of stem + word + suffix, for the four-state buttons. */
    static ClassicButtonImages fourState(const juce::String& stem, const juce::String& suffix);

    /** The scheme's table: which picture a look shows. Pressed wins over mouse-over. */
    static Picture pick(Scheme scheme, bool isOn, bool isMouseOver, bool isButtonDown);

    /** The picture the look shows; an invalid image where it shows none. */
    juce::Image imageFor(bool isOn, bool isMouseOver, bool isButtonDown) const;

    /** Draws the picture unscaled to the button's fixed size at the top-left corner, opaque and
        without filling its transparent parts. */
    static void drawPicture(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area);

private:
    Scheme scheme;
    std::array<juce::Image, 6> images; // normal, over, down, normalOn, overOn, downOn
};

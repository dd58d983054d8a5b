#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rotary knob of the modern and zel views. Its style number, kept in the component
    property "style", tells the look-and-feel how to draw it. */
class ModernSlider : public juce::Slider
{
public:
    enum ModernSliderstyle
    {
        panStyle = 0,          ///< bipolar arc with "L" and "R"
        levelStyle = 1,        ///< unipolar arc
        plusMinusSixStyle = 2, ///< bipolar arc with "-6" and "+6"
        dotBarStyle = 3,       ///< ring of dots lit up to the value
        dotStyle = 4,          ///< one lit dot
        mirroredDotStyle = 5,  ///< the value's dot and its mirror image
        mixDotStyle = 6,       ///< one lit dot
        dotMeterStyle = 7,     ///< level ring of dots
        arcMeterStyle = 8,     ///< level ring of zone-coloured arcs
        autoGainStyle = 9      ///< the automatic-gain sweep
    };

    enum ColourIds
    {
        knobFaceColourId = 0x4000001 ///< face of the modern knob
    };

    ModernSlider(const juce::String& name, ModernSliderstyle style) : juce::Slider(name)
    {
        getProperties().set("style", static_cast<int>(style));
    }

    int getStyle() const { return getProperties().getWithDefault("style", 1); }

    /** The value colour, faded toward the outline colour while the knob is disabled. */
    juce::Colour getFillColour() const
    {
        return findColour(rotarySliderOutlineColourId)
            .interpolatedWith(findColour(rotarySliderFillColourId), enableFade);
    }

    /** The body colour, faded toward the outline colour while the knob is disabled. */
    juce::Colour getKnobColour() const
    {
        return findColour(rotarySliderOutlineColourId)
            .interpolatedWith(findColour(backgroundColourId), enableFade);
    }

protected:
    /** 1 fully enabled, 0 fully disabled. */
    float enableFade = 1.0f;
};

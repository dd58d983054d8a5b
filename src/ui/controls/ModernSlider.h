#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** The rotary knob of the modern and zel views. Its style number, kept in the component
    property "style", tells the look-and-feel how to draw it; the constructor applies the style's
    range and feel. Hooks let a wrapper change its mouse handling and painting without deriving
    from it, and its colours fade when it is enabled or disabled. */
class ModernSlider : public juce::Slider, public juce::Timer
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

    static constexpr int fadeHz = 30;
    static constexpr float fadeStep = 0.1f;

    ModernSlider(const juce::String& name, ModernSliderstyle style);
    ~ModernSlider() override;

    int getStyle() const { return getProperties().getWithDefault("style", 1); }
    /** Changes only the drawing; the range and feel stay those of the constructor's style. */
    virtual void setStyle(ModernSliderstyle style);

    /** The value colour, faded toward the outline colour while the knob is disabled. */
    juce::Colour getFillColour() const { return fadedColour(rotarySliderFillColourId); }

    /** The body colour, faded toward the outline colour while the knob is disabled. */
    juce::Colour getKnobColour() const { return fadedColour(backgroundColourId); }

    float getEnableFade() const { return enableFade; }

    std::function<void(const juce::MouseEvent&)> onMouseDown, onMouseUp, onMouseEnter, onMouseExit;
    /** When set, paints the knob instead of the framework's slider painting. */
    std::function<void(juce::Graphics&)> onPaint;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;
    void enablementChanged() override;

    /** One step of the enable fade, as its clock gives it. */
    void timerCallback() override;

protected:
    /** 1 fully enabled, 0 fully disabled. */
    float enableFade = 1.0f;

private:
    // Looked up when drawn, so a new look-and-feel or parent needs no notice here.
    juce::Colour fadedColour(int colourId) const
    {
        return findColour(rotarySliderOutlineColourId).interpolatedWith(findColour(colourId), enableFade);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernSlider)
};

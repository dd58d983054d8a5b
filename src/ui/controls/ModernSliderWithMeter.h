#pragma once

#include <functional>

#include "ui/controls/MeterTimer.h"
#include "ui/controls/ModernSlider.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** A knob that shows a level ring around itself between parameter changes.

    Setting the value, pressing the knob or (if wanted) hovering it shows the parameter; once the
    display has timed out with the mouse away, the ring returns and follows the level on the meter
    clock, falling by the decay per tick. A ring resting at silence leaves the clock until a level
    rises again. */
class ModernSliderWithMeter : public CustomLookAndFeelComponent, public juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The level ring around a knob drawn in the same rectangle; level in dB. */
        virtual void drawRotarySliderMeter(juce::Graphics&, int x, int y, int width, int height,
                                           float levelDb, float rotaryStartAngle, float rotaryEndAngle,
                                           ModernSlider&) = 0;
    };

    static constexpr int defaultDisplayTimeoutMs = 2000;
    static constexpr float silenceDb = -128.0f;

    /** Parameter style 9 never shows the parameter: the knob then neither reacts to the mouse nor
        reports value changes. */
    ModernSliderWithMeter(const juce::String& name, ModernSlider::ModernSliderstyle parameterStyle,
                          bool showOnHover = false);
    ~ModernSliderWithMeter() override;

    /** Called when the user changes the value. */
    std::function<void()> onParameterValueChange;
    /** true when the parameter display starts, false when the ring returns. */
    std::function<void(bool)> onParameterDisplayChange;

    /** Shows the parameter at this value and (re)starts the display's timeout. */
    void setParameterValue(double value);
    double getParameterValue() const { return parameterValue; }
    /** The level in dB the ring follows; one above silence sets a resting ring going again. */
    void setMeterValue(float levelDb);
    void setParameterDisplayTimeout(int ms) { displayTimeoutMs = ms; }
    /** Applied at once while the parameter shows. */
    void setParameterStyle(ModernSlider::ModernSliderstyle style);
    /** Applied the next time the ring shows. */
    void setMeterStyle(ModernSlider::ModernSliderstyle style) { meterStyle = style; }
    /** dB the ring may fall per tick. */
    void setMeterDecay(float decayDb) { meterDecay = decayDb; }
    void setRange(double minimum, double maximum, double interval);
    void setSkewFactor(double skew);
    void setSliderColour(int colourId, juce::Colour colour);
    juce::Colour getFillColour() const { return slider.getFillColour(); }
    juce::Colour getKnobColour() const { return slider.getKnobColour(); }
    ModernSlider& getSlider() { return slider; }

    bool isShowingParameter() const { return showingParameter; }
    /** Whether the ring shows: from the end of a parameter display to the next one. */
    bool isShowingRing() const { return showingRing; }
    /** Whether the ring follows the level on the meter clock: while it shows and is not at rest. */
    bool isRingRunning() const { return static_cast<bool>(meterRemover); }
    float getDisplayedMeterLevel() const { return displayedMeterLevel; }
    juce::Rectangle<int> getKnobArea() const { return knobArea; }

    /** The end of the parameter display, as its timeout gives it. */
    void timerCallback() override;

    bool keyPressed(const juce::KeyPress&) override;
    void resized() override;
    void enablementChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void ringStep();
    bool ringAtRest() const;
    void startRing();
    void stopRing();
    void paintKnob(juce::Graphics&);
    void updateKnobArea();
    bool reactsToUser() const { return parameterStyle != ModernSlider::autoGainStyle; }

    ModernSlider slider;
    MeterTimer::Remover meterRemover;
    double parameterValue = 0.0;
    juce::Rectangle<int> knobArea;
    float meterValue = silenceDb;
    float displayedMeterLevel = silenceDb;
    float meterDecay = 2.0f;
    bool showingParameter = false;
    bool showingRing = false;
    bool mouseOver = false;
    bool mouseDown = false;
    bool showOnHover;
    int displayTimeoutMs = defaultDisplayTimeoutMs;
    ModernSlider::ModernSliderstyle parameterStyle;
    ModernSlider::ModernSliderstyle meterStyle = ModernSlider::dotMeterStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernSliderWithMeter)
};

#pragma once

#include "ui/controls/ModernSlider.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** A knob that shows a level ring around itself between parameter changes. */
class ModernSliderWithMeter : public CustomLookAndFeelComponent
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

    explicit ModernSliderWithMeter(const juce::String& name) : CustomLookAndFeelComponent(name) {}
};

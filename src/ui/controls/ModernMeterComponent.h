#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The bar meter of the modern and zel views. */
class ModernMeterComponent : public CustomLookAndFeelComponent
{
public:
    enum ModernMeterstyle
    {
        vertical = 0,  ///< grows upward, holds its peak
        horizontal = 1 ///< grows to the right
    };

    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The static part of the bar, drawn once per resize into the meter's image; fills the
            meter's colour gradient. */
        virtual void drawModernMeterBackground(juce::Graphics&, ModernMeterComponent&,
                                               juce::ColourGradient&) = 0;
        /** The bar: the cached background, the lit length and the held-peak position in pixels. */
        virtual void drawModernMeter(juce::Graphics&, ModernMeterComponent&, juce::Image& background,
                                     int litLength, int peakPosition) = 0;
    };

    explicit ModernMeterComponent(ModernMeterstyle meterStyle = vertical)
        : CustomLookAndFeelComponent("Modern Meter Component"), style(meterStyle)
    {
    }

    ModernMeterstyle getStyle() const { return style; }
    const juce::ColourGradient& getColourGradient() const { return colourGradient; }

protected:
    juce::ColourGradient colourGradient;

private:
    ModernMeterstyle style;
};

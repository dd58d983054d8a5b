#pragma once

#include "ui/controls/MeterTimer.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The bar meter of the modern and zel views.

    Levels are only stored when they arrive; the bar moves on the meter clock's ticks: it rises at
    once, falls 2 dB per tick and, upright, holds its peak for 2 s. A tick repaints only when a
    pixel value changed, so a silent console paints nothing. */
class ModernMeterComponent : public CustomLookAndFeelComponent, public MeterTimer::Listener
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

    static constexpr float floorDb = -66.0f;
    static constexpr float silenceDb = -128.0f;
    static constexpr float fallPerTickDb = 2.0f;
    static constexpr int peakHoldTicks = 50;

    explicit ModernMeterComponent(ModernMeterstyle meterStyle = vertical);
    ~ModernMeterComponent() override;

    /** Stores the level in dB; the bar follows on the next tick (a level above the floor wakes a
        resting clock). */
    void setMeterValue(float levelDb);

    ModernMeterstyle getStyle() const { return style; }
    const juce::ColourGradient& getColourGradient() const { return colourGradient; }

    /** The lit length and the held-peak position in pixels, as last painted or about to be. */
    int getBarLength() const { return barLength; }
    int getPeakPosition() const { return peakPosition; }

    /** One step of the meter clock. */
    void timerCallback() override;
    /** At the floor with nothing held above it: ticks change nothing until a level comes. */
    bool isAtRest() const override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

protected:
    juce::ColourGradient colourGradient;

private:
    int pixelsFor(float levelDb) const;
    void renderBackground();

    float meterValue = silenceDb;
    float peak = silenceDb;
    int barLength = 0;
    int peakPosition = 0;
    float displayed = silenceDb;
    int holdCount = 0;
    bool peakHold;
    juce::Image background;
    ModernMeterstyle style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernMeterComponent)
};

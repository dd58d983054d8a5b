#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/MeterTimer.h"

/** The classic level bar: the lit picture shown from the bottom up to a stepped height, the
    unlit scale above it. Rises at once and falls 2 dB per tick of the shared meter clock. */
class MeterComponent : public juce::Component, public MeterTimer::Listener
{
public:
    static constexpr double silenceDb = -128.0;
    /** Levels above this change nothing on screen; the cap keeps the fall finite. */
    static constexpr double ceilingDb = 6.0;
    static constexpr double fallPerTickDb = 2.0;
    static constexpr int meterWidth = 17;
    static constexpr int meterHeight = 163;

    MeterComponent();
    ~MeterComponent() override;

    /** Stores the level in dB; the bar follows on the next tick. A missing level (NaN) is
        silence. */
    void setValue(double levelDb);

    /** The lit height in pixels for a level: 5 px steps, 0 for silence or no level. */
    static int litHeightFor(double levelDb);

    double getTargetLevel() const { return targetLevel; }
    double getDisplayedLevel() const { return displayedLevel; }
    int getBarHeight() const { return barHeight; }

    void timerCallback() override;
    bool isAtRest() const override { return displayedLevel == targetLevel; }

    void paint(juce::Graphics&) override;

private:
    double targetLevel = silenceDb;
    double displayedLevel = silenceDb;
    int barHeight = 0;
    juce::Image litImage, unlitImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterComponent)
};

#pragma once

#include <list>

#include "app/platform/ShowingWatch.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** A scrolling history of a mix's level: one bar per 160 ms, the loudest level fed in that time.

    Its clock runs only while the meter is on screen and has something to show: hidden, or in a
    minimised window, it keeps its history by catching up on the time that passed whenever a level
    arrives or it shows again; with nothing but empty bars (at or below -66 dB) to show, it rests
    until a level that makes a bar arrives. */
class HistoryMeter : public CustomLookAndFeelComponent,
                     public juce::Timer,
                     private juce::ComponentMovementWatcher
{
public:
    struct HistoryMeterValue
    {
        /** 0 at -66 dB, 1 at 0 dB; not clamped. */
        float level = 0.0f;
        juce::Colour colour;

        bool operator==(const HistoryMeterValue& other) const
        {
            return level == other.level && colour == other.colour;
        }
    };

    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The bars, newest first in the list. */
        virtual void drawHistoryMeter(juce::Graphics&, std::list<HistoryMeterValue>&, HistoryMeter&) = 0;
    };

    static constexpr int tickMs = 160;
    static constexpr float silenceDb = -128.0f;

    HistoryMeter();
    ~HistoryMeter() override;

    /** Raises the level of the bar being collected. */
    void addMeterValue(float levelDb);

    /** One bar, as the clock gives it. */
    void timerCallback() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override {}
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    const std::list<HistoryMeterValue>& getHistory() const { return history; }
    unsigned getHistoryLength() const { return historyLength; }

private:
    /** Adds the collected bar; returns whether the picture changed. */
    bool addBar();
    /** Adds the bars of the periods that passed while the clock was stopped. */
    void catchUp();
    bool isRestingInSilence() const;
    void buildGradient();
    void updateClock();
    void repaintIfShowing();

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { updateClock(); }
    void componentVisibilityChanged() override { updateClock(); }

    unsigned historyLength = 30;
    float peak = silenceDb;
    std::list<HistoryMeterValue> history;
    juce::ColourGradient colourGradient;
    juce::uint32 lastBarMs = 0;
    bool clockStarted = false;
    /** How many bars from the newest on are equal to it. */
    unsigned newestRun = 0;
    /** How many bars of the history have a height. */
    unsigned shownBars = 0;
    /** Asked at every tick, and the tick must not wait on the X server for the answer. */
    quorvel::ShowingWatch showing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HistoryMeter)
};

/*
 * Drives a HistoryMeter through levels fed with addMeterValue and through ticks, made by calling
 * timerCallback by hand or by moving a manual clock. Each tick turns the loudest level fed since
 * the last one into a bar at the front of the history. The tests then compare the bars, the
 * repaint requests counted by a probe and whether the timer runs. ShownConsole puts the meter into
 * a desktop window, because the timer runs only while the meter shows and has something to scroll.
 * The hide and show helpers share one signature so that a table of cases can hold them.
 */
#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "support/MessageLoop.h"
#include "support/NativeWindow.h"
#include "support/WindowManagerStandIn.h"
#include "support/XRoundTripCounter.h"
#include "ui/controls/HistoryMeter.h"
#include "utility/AnimationClock.h"

using metertest::Console;
using metertest::MeterTest;

namespace
{

/** A history meter on a clock the test moves. */
struct ClockedHistoryMeter : HistoryMeter
{
    // Moves the clock without calling a tick, so the meter learns of the periods that passed only
    // at its next value, tick or showing.
    void advance(int periods, int extraMs = 0) { time.advance(periods * tickMs + extraMs); }

    utility::AnimationClock::ManualTime time{5000};
};

// Maps -66 dB to 0 and 0 dB to 1 without clamping: 1 dB gives 67 / 66, and silence at -128 dB
// gives -62 / 66, about -0.94, a bar with no height.
float barFor(float levelDb)
{
    return (levelDb + 66.0f) / 66.0f;
}

std::vector<float> levels(const HistoryMeter& meter)
{
    std::vector<float> result;
    for (const auto& bar : meter.getHistory())
        result.push_back(bar.level);
    return result;
}

/** A console on the desktop with the meter in a panel, so that both can be hidden. */
struct ShownConsole
{
    // The margins leave the meter exactly the given width, so its history holds width / 2 bars.
    // Going on the desktop comes last, and only then does the meter begin to show.
    ShownConsole(juce::LookAndFeel& lnf, HistoryMeter& meter, int width) : console(lnf, width + 20, 80)
    {
        console.addAndMakeVisible(panel);
        panel.setBounds(0, 0, width + 20, 80);
        panel.addAndMakeVisible(meter);
        meter.setBounds(10, 10, width, 60);
        console.addToDesktop(0);
    }

    Console console;
    juce::Component panel;
};

void minimiseWindow(ShownConsole& shown, zeltest::WindowManagerStandIn& windowManager)
{
    windowManager.minimise(zeltest::nativeWindowOf(shown.console));
}

void restoreWindow(ShownConsole& shown, zeltest::WindowManagerStandIn& windowManager)
{
    windowManager.restore(zeltest::nativeWindowOf(shown.console));
}

void hideWindow(ShownConsole& shown, zeltest::WindowManagerStandIn&)
{
    shown.console.setVisible(false);
}

void showWindow(ShownConsole& shown, zeltest::WindowManagerStandIn&)
{
    shown.console.setVisible(true);
}

/** Feeds levels that move like music: each tick's bar differs from the last. */
struct MovingLevels
{
    void operator()(HistoryMeter& meter)
    {
        // The offsets run 0, 7, 14, 21, 28, 5 and so on. As 7 and 30 share no factor, thirty
        // different levels from -40 to -11 dB pass before one repeats.
        meter.addMeterValue(-40.0f + static_cast<float>((step++ * 7) % 30));
    }

    int step = 0;
};

} // namespace

TEST_F(MeterTest, HistoryBarIsTheLoudestLevelOfItsTickInItsZoneColour)
{
    const auto low = lnf.findColour(CustomColourIds::meterLowColourId);
    const auto mid = lnf.findColour(CustomColourIds::meterMidColourId);
    const auto high = lnf.findColour(CustomColourIds::meterHighColourId);
    struct Case
    {
        const char* what;
        std::vector<float> fed;
        float bar;
        juce::Colour colour;
    };
    const Case cases[] = {
        {"nothing fed", {}, barFor(-128.0f), low},
        {"full scale", {0.0f}, 1.0f, high},
        {"over full scale", {1.0f}, 67.0f / 66.0f, high},
        {"the loudest of several", {-40.0f, -19.8f, -30.0f}, 0.7f, mid},
    };
    HistoryMeter meter;
    meter.setLookAndFeel(&lnf);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // One meter serves all the cases, so a level carried over from an earlier tick would show
        // up: the 1 dB of the third case would beat the -19.8 dB expected in the fourth.
        for (const float level : c.fed)
            meter.addMeterValue(level);
        meter.timerCallback();
        const auto& newest = meter.getHistory().front();
        EXPECT_FLOAT_EQ(newest.level, c.bar);
        EXPECT_EQ(newest.colour.getARGB(), c.colour.getARGB());
    }
    EXPECT_NEAR(meter.getHistory().back().level, -0.94f, 0.005f);
}

TEST_F(MeterTest, HistoryKeepsOneBarPerTwoPixelsAndDropsTheOldestWhenNarrowed)
{
    HistoryMeter meter;
    EXPECT_EQ(meter.getHistoryLength(), 30u);
    meter.setSize(100, 40);
    EXPECT_EQ(meter.getHistoryLength(), 50u);
    for (int i = 0; i < 60; ++i)
    {
        meter.addMeterValue(-static_cast<float>(i));
        meter.timerCallback();
    }
    EXPECT_EQ(meter.getHistory().size(), 50u);
    EXPECT_FLOAT_EQ(meter.getHistory().front().level, barFor(-59.0f));
    EXPECT_FLOAT_EQ(meter.getHistory().back().level, barFor(-10.0f));

    meter.setSize(41, 40);
    EXPECT_EQ(meter.getHistory().size(), 50u) << "until the next tick";
    // This tick adds a silent bar, as nothing was fed, and cuts the history to 41 / 2 = 20 bars.
    // Behind the silent one stay the 19 newest, -59 to -41 dB, so the oldest is -41.
    meter.timerCallback();
    ASSERT_EQ(meter.getHistory().size(), 20u);
    EXPECT_FLOAT_EQ(meter.getHistory().back().level, barFor(-41.0f));
}

TEST_F(MeterTest, HiddenHistoryNeitherRepaintsNorRunsItsClock)
{
    ClockedHistoryMeter meter;
    Console offScreen(lnf);
    offScreen.addAndMakeVisible(meter);
    meter.setBounds(0, 0, 100, 40);
    offScreen.probe.requests = 0;

    // Off the desktop: bars are kept, nothing is repainted, no clock runs.
    meter.addMeterValue(-6.0f);
    meter.timerCallback();
    EXPECT_EQ(meter.getHistory().size(), 1u);
    EXPECT_EQ(offScreen.probe.requests, 0);
    EXPECT_FALSE(meter.isTimerRunning());
    offScreen.removeChildComponent(&meter);

    ShownConsole shown(lnf, meter, 100);
    ASSERT_TRUE(meter.isShowing());
    EXPECT_TRUE(meter.isTimerRunning());
    EXPECT_EQ(meter.getTimerInterval(), HistoryMeter::tickMs);
    auto& probe = shown.console.probe;
    probe.requests = 0;
    meter.addMeterValue(-6.0f);
    meter.timerCallback();
    EXPECT_GT(probe.requests, 0);

    // Hiding any parent stops it; showing it again starts it.
    shown.panel.setVisible(false);
    EXPECT_FALSE(meter.isShowing());
    EXPECT_FALSE(meter.isTimerRunning());
    // A tick called by hand while hidden must not ask for a repaint either, so the meter checks
    // whether it shows and does not rely on the stopped timer.
    probe.requests = 0;
    meter.addMeterValue(-3.0f);
    meter.timerCallback();
    EXPECT_EQ(probe.requests, 0);
    shown.panel.setVisible(true);
    EXPECT_TRUE(meter.isTimerRunning());
    shown.panel.removeChildComponent(&meter);
    EXPECT_FALSE(meter.isTimerRunning());
}

TEST_F(MeterTest, HiddenHistoryCatchesUpOnTheTimeThatPassed)
{
    ClockedHistoryMeter meter;
    meter.setSize(20, 40); // ten bars
    meter.addMeterValue(-10.0f);
    meter.advance(3, 10);
    // The periods that passed are closed before the new level is taken in. The -20 dB therefore
    // belongs to the period still running and is missing from the bars until one more period
    // passes.
    meter.addMeterValue(-20.0f); // three periods passed: the -10 dB bar and two silent ones
    EXPECT_EQ(levels(meter), (std::vector<float>{barFor(-128.0f), barFor(-128.0f), barFor(-10.0f)}));

    meter.advance(1);
    ShownConsole shown(lnf, meter, 20);
    ASSERT_TRUE(meter.isTimerRunning());
    EXPECT_EQ(levels(meter).front(), barFor(-20.0f)) << "caught up when it showed";
    EXPECT_EQ(levels(meter).size(), 4u);

    // After a long absence only silence is left, however long it was.
    shown.panel.setVisible(false);
    meter.addMeterValue(0.0f);
    // Far more periods pass than the ten bars hold, so the 0 dB bar is pushed out and the history
    // stays at its length.
    meter.advance(100000);
    meter.addMeterValue(-128.0f);
    EXPECT_EQ(levels(meter), std::vector<float>(10, barFor(-128.0f)));
}

TEST_F(MeterTest, HistoryFullOfSilenceRestsUntilALevelArrives)
{
    ClockedHistoryMeter meter;
    ShownConsole shown(lnf, meter, 20); // ten bars
    auto& probe = shown.console.probe;
    for (int i = 0; i < 10; ++i)
    {
        meter.addMeterValue(-128.0f);
        meter.advance(1);
        meter.timerCallback();
    }
    EXPECT_FALSE(meter.isTimerRunning()) << "full of silence";

    // Silence keeps coming: the picture stays, nothing repaints, the clock rests.
    probe.paintPending();
    lnf.draws.clear();
    probe.requests = 0;
    for (int i = 0; i < 30; ++i)
    {
        meter.advance(1);
        meter.addMeterValue(-128.0f);
    }
    EXPECT_FALSE(meter.isTimerRunning());
    EXPECT_EQ(probe.requests, 0);
    EXPECT_EQ(meter.getHistory().size(), 10u);

    // A level above the floor wakes the clock from within addMeterValue, but its bar joins the
    // history only at the next tick. The draws were cleared above, so a count of 1 means a single
    // paint.
    meter.addMeterValue(-30.0f);
    EXPECT_TRUE(meter.isTimerRunning());
    meter.advance(1);
    meter.timerCallback();
    EXPECT_FLOAT_EQ(meter.getHistory().front().level, barFor(-30.0f));
    EXPECT_TRUE(probe.paintPending());
    EXPECT_EQ(lnf.draws["history"], 1);
}

TEST_F(MeterTest, HistoryAtAConstantLevelStopsRepaintingOnceFull)
{
    HistoryMeter meter;
    ShownConsole shown(lnf, meter, 20);
    auto& probe = shown.console.probe;
    for (int i = 0; i < 10; ++i)
    {
        meter.addMeterValue(-12.0f);
        meter.timerCallback();
    }
    probe.requests = 0;
    for (int i = 0; i < 10; ++i)
    {
        meter.addMeterValue(-12.0f);
        meter.timerCallback();
    }
    EXPECT_EQ(probe.requests, 0);
    EXPECT_TRUE(meter.isTimerRunning()) << "a level that stops still has to scroll out";
    // Nothing was fed since the last tick, so this one adds a silent bar in front of the -12 dB
    // ones and the picture changes again. A clock stopped by the unchanged picture would miss
    // this.
    meter.timerCallback();
    EXPECT_GT(probe.requests, 0);
}

TEST_F(MeterTest, HistoryOfEmptyBarsNeverRepaintsNorTicksHoweverShortItIs)
{
    // A wide meter whose history is far from full: at silence, or below the -66 dB floor, every
    // bar is empty and the picture never changes.
    ClockedHistoryMeter meter;
    ShownConsole shown(lnf, meter, 200); // a hundred bars
    auto& probe = shown.console.probe;
    probe.paintPending();
    probe.requests = 0;
    EXPECT_FALSE(meter.isTimerRunning()) << "nothing to show yet";
    // -66 dB is the edge case: its bar has a height of exactly 0 and must count as empty like the
    // lower levels.
    for (const float level : {-128.0f, -90.0f, -66.0f, -128.0f})
    {
        meter.advance(1);
        meter.addMeterValue(level);
        EXPECT_FALSE(meter.isTimerRunning()) << level;
        meter.timerCallback();
    }
    EXPECT_EQ(probe.requests, 0);

    // A bar with a height scrolls out, then the clock rests at once, the history not yet full.
    meter.setBounds(10, 10, 8, 60); // four bars
    meter.addMeterValue(-20.0f);
    EXPECT_TRUE(meter.isTimerRunning());
    meter.timerCallback();
    EXPECT_GT(probe.requests, 0);
    // The first tick put the bar in the first of four places, and these three move it to the last.
    // The fifth tick drops it, which needs one more repaint before the clock may stop.
    for (int tick = 0; tick < 3; ++tick)
    {
        meter.timerCallback();
        EXPECT_TRUE(meter.isTimerRunning()) << "the bar is still on screen after tick " << tick;
    }
    probe.requests = 0;
    meter.timerCallback();
    EXPECT_GT(probe.requests, 0) << "the bar leaves";
    EXPECT_FALSE(meter.isTimerRunning());
}

TEST_F(MeterTest, ShownHistoryTicksWithoutWaitingForTheXServer)
{
    HistoryMeter meter;
    ShownConsole shown(lnf, meter, 100);
    MovingLevels levels;
    levels(meter);
    ASSERT_TRUE(meter.isTimerRunning());
    auto& probe = shown.console.probe;
    probe.requests = 0;

    // The counter is made after the window is up, so the round trips of opening it are not counted
    // against the ticks.
    const zeltest::XRoundTripCounter counter;
    for (int tick = 0; tick < 20; ++tick)
    {
        levels(meter);
        meter.timerCallback();
    }
    EXPECT_EQ(counter.total(), 0) << counter.describe();
    EXPECT_EQ(counter.frameworkRequests(), 0);
    EXPECT_GE(probe.requests, 20) << "every tick has a new bar to show";
    EXPECT_TRUE(meter.isTimerRunning());
}

TEST_F(MeterTest, HistoryClockStopsWhileItsWindowDoesNotShowAndStartsWhenItShowsAgain)
{
    zeltest::WindowManagerStandIn windowManager;
    using Change = void (*)(ShownConsole&, zeltest::WindowManagerStandIn&);
    struct Case
    {
        const char* what;
        Change hide, show;
    };
    const Case cases[] = {
        {"minimised by the window manager", minimiseWindow, restoreWindow},
        {"window hidden", hideWindow, showWindow},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        HistoryMeter meter;
        ShownConsole shown(lnf, meter, 100);
        MovingLevels levels;
        // Feeds a new level at each poll until the timer reaches the wanted state. A level with
        // height would wake a clock that rests on silence, so a clock that stays stopped here can
        // only be held by the window.
        const auto clockIsRunningWhileLevelsCome = [&](bool running)
        {
            return zeltest::runMessageLoopUntil(
                [&]
                {
                    levels(meter);
                    return meter.isTimerRunning() == running;
                });
        };
        levels(meter);
        ASSERT_TRUE(meter.isTimerRunning());

        // Levels keep coming all along: only the window decides.
        c.hide(shown, windowManager);
        EXPECT_TRUE(clockIsRunningWhileLevelsCome(false));
        c.show(shown, windowManager);
        EXPECT_TRUE(clockIsRunningWhileLevelsCome(true));
    }
}

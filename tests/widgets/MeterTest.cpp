/*
 * Follows meter levels from the model's reports to bar, peak line, numeric readout, clip indicator
 * and spoken warning. A ModernMeterComponent moves its bar on ticks of the shared MeterTimer; a
 * ModernCombinedMeterComponent wraps one and adds a clip button and a readout with a slower timer
 * of its own; a MeterGroupComponent lays out several such cells and forwards levels by channel.
 * Setting a value only stores it, so the tests tick the clocks themselves before looking. Clock
 * and announcer are shared between tests and have to be put back as they were found.
 */
#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "app/ShellHost.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/RecordingAnnouncementSink.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/controls/AnnouncementQueue.h"
#include "ui/controls/MeterGroupComponent.h"
#include "ui/controls/ModernCombinedMeterComponent.h"
#include "ui/controls/ModernMeterComponent.h"

using metertest::Console;
using metertest::MeterTest;

namespace
{

/** 132 px long: two pixels per dB of the 66 dB the bar shows. */
constexpr int barPixels = 132;

int pixelsAt(float levelDb)
{
    return 2 * static_cast<int>(levelDb + 66.0f);
}

} // namespace

TEST_F(MeterTest, BarRisesAtOnceToTheLevelWithinTheMeterRange)
{
    // The bar starts at -66 dB, so -33 gives 33 x 2 = 66 px and -0.5 gives 131. Levels below the
    // range leave the bar empty, and levels above 0 stop at its full length.
    const std::pair<float, int> cases[] = {
        {-128.0f, 0}, {-66.0f, 0}, {-33.0f, 66}, {-0.5f, 131}, {0.0f, barPixels}, {6.0f, barPixels},
    };
    for (const auto& [level, expected] : cases)
    {
        SCOPED_TRACE(level);
        for (const auto style : {ModernMeterComponent::vertical, ModernMeterComponent::horizontal})
        {
            ModernMeterComponent meter(style);
            meter.setLookAndFeel(&lnf);
            meter.setSize(style == ModernMeterComponent::vertical ? 8 : barPixels,
                          style == ModernMeterComponent::vertical ? barPixels : 8);
            meter.setMeterValue(level);
            EXPECT_EQ(meter.getBarLength(), 0) << "nothing moves before the tick";
            tick();
            EXPECT_EQ(meter.getBarLength(), expected);
        }
    }
}

TEST_F(MeterTest, FromFullScaleToSilenceTheBarEmptiesIn33TicksAndOnlyTheUprightMeterHoldsItsPeak)
{
    ModernMeterComponent upright(ModernMeterComponent::vertical), across(ModernMeterComponent::horizontal);
    upright.setSize(8, barPixels);
    across.setSize(barPixels, 8);
    for (auto* meter : {&upright, &across})
        meter->setMeterValue(0.0f);
    tick();
    EXPECT_EQ(upright.getPeakPosition(), barPixels);

    for (auto* meter : {&upright, &across})
        meter->setMeterValue(-128.0f);
    // 2 dB are 4 px, so 132 px empty in 33 ticks although the fed level is far below the bar's
    // floor. The loop runs on to 60 to see the peak let go: by then it has fallen for ten ticks,
    // to 132 - 40 = 92.
    for (int t = 1; t <= 60; ++t)
    {
        tick();
        SCOPED_TRACE(t);
        for (auto* meter : {&upright, &across})
            EXPECT_EQ(meter->getBarLength(), juce::jmax(0, barPixels - 4 * t)) << "2 dB per tick";

        // Held for 50 ticks, then 2 dB per tick; the horizontal style has no peak to hold.
        const int held = t <= 50 ? barPixels : barPixels - 4 * (t - 50);
        EXPECT_EQ(upright.getPeakPosition(), held);
        EXPECT_EQ(across.getPeakPosition(), 0);
    }
    EXPECT_EQ(upright.getBarLength(), 0);
}

TEST_F(MeterTest, AtConstantInputNoMeterPaints)
{
    Console console(lnf, 200, 320);
    MeterGroupComponent group(2, {}, {"In 1", "In 2"});
    ModernMeterComponent across(ModernMeterComponent::horizontal);
    console.addAndMakeVisible(group);
    console.addAndMakeVisible(across);
    group.setBounds(0, 0, 40, 300);
    across.setBounds(50, 0, 140, 10);

    // Feeds the group and the single meter alike, with a no-clip report beside each level, so the
    // clip indicators take part in the count of repaints too.
    auto feed = [&](float level)
    {
        for (int channel = 0; channel < group.getNumMeters(); ++channel)
        {
            group.setMeterValue(channel, level);
            group.setMeterPeak(channel, MixerModel::PEAK_NO_CLIP);
        }
        across.setMeterValue(level);
    };
    auto readoutTick = [&]
    {
        for (int channel = 0; channel < group.getNumMeters(); ++channel)
            group.getMeter(channel)->timerCallback();
    };

    // Settle on -20 dB: bars risen, peaks held, readouts showing it.
    for (int t = 0; t < 60; ++t)
    {
        feed(-20.0f);
        tick();
    }
    readoutTick();
    // The first readout callback shows -20; the second, fed with the same level, finds nothing
    // new. After that the readouts are settled as well as the bars.
    feed(-20.0f);
    readoutTick();
    // Painting what is still pending before the counters are cleared keeps the settling phase out
    // of the result.
    console.probe.paintPending();
    lnf.draws.clear();
    console.probe.requests = 0;

    for (int t = 0; t < 200; ++t)
    {
        feed(-20.0f);
        tick();
        if (t % 12 == 0)
            readoutTick();
    }
    EXPECT_EQ(console.probe.requests, 0);
    EXPECT_FALSE(console.probe.paintPending());
    EXPECT_EQ(lnf.total(), 0);

    // The same counting sees a change of level.
    feed(-6.0f);
    tick();
    EXPECT_TRUE(console.probe.paintPending());
    // Two meters in the group and the horizontal one. This control shows that the zeros above come
    // from meters at rest and not from a probe that sees nothing.
    EXPECT_EQ(lnf.draws["meter"], 3);
}

TEST_F(MeterTest, PausedClockFreezesTheBarsAndResumingMovesThemAgain)
{
    auto& clock = *MeterTimer::getInstance();
    ASSERT_TRUE(clock.areMetersActive());
    ModernMeterComponent meter;
    meter.setSize(8, barPixels);

    clock.setMetersActive(false);
    // The clock is shared, and a failed ASSERT leaves the test at once. The guard wakes the clock
    // again on that path, so later tests do not find it paused.
    struct PauseGuard
    {
        bool paused = true;
        ~PauseGuard()
        {
            if (paused)
                MeterTimer::getInstance()->setMetersActive(true);
        }
    } pause;

    meter.setMeterValue(0.0f);
    // Five periods of the clock, counted on a timer of the same period.
    struct Periods : juce::Timer
    {
        // Counting real timer callbacks shows that the message loop ran for five periods, so the
        // empty bar is due to the pause and not to a wait that was too short.
        int count = 0;
        void timerCallback() override { ++count; }
    } periods;
    periods.startTimer(MeterTimer::intervalMs);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return periods.count >= 5; }));
    EXPECT_EQ(meter.getBarLength(), 0);

    clock.setMetersActive(true);
    // Resumed by hand, so the guard has nothing left to do.
    pause.paused = false;
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return meter.getBarLength() == barPixels; }));
}

TEST_F(MeterTest, ReadoutShowsTheLoudestLevelOfTheLastHalfSecondCutTowardZero)
{
    struct Case
    {
        std::initializer_list<float> levels;
        const char* expected;
    };
    const Case cases[] = {
        {{-0.4f}, "0"}, {{-12.9f}, "-12"}, {{-3.7f}, "-3"}, {{-40.0f, -7.2f, -30.0f}, "-7"},
        {{}, "-128"}, // nothing fed for half a second
    };
    ModernCombinedMeterComponent cell({}, true);
    cell.setLookAndFeel(&lnf);
    EXPECT_TRUE(cell.getLevelLabel().isVisible());
    EXPECT_FALSE(cell.getLevelLabel().isAccessible());
    EXPECT_EQ(cell.getLevelLabel().getText(), "-128");

    // One cell serves all rows, so each callback has to forget the maximum it has shown. With -3.7
    // carried over, the row with -7.2 as its loudest level would read -3 instead of -7.
    for (const auto& c : cases)
    {
        for (const float level : c.levels)
            cell.setMeterValue(level);
        cell.timerCallback();
        EXPECT_EQ(cell.getLevelLabel().getText(), c.expected);
    }
}

TEST_F(MeterTest, ReadoutClockRestsWhileTheLevelStaysWhatItShows)
{
    ModernCombinedMeterComponent cell({}, true);
    EXPECT_FALSE(cell.isTimerRunning());

    cell.setMeterValue(-20.0f);
    ASSERT_TRUE(cell.isTimerRunning());
    EXPECT_EQ(cell.getTimerInterval(), ModernCombinedMeterComponent::readoutMs);
    cell.timerCallback();
    EXPECT_EQ(cell.getLevelLabel().getText(), "-20");
    // The same level once more: the readout needs one callback without news before it stops its
    // timer.
    cell.setMeterValue(-20.0f);
    cell.timerCallback();
    EXPECT_FALSE(cell.isTimerRunning()) << "nothing new to show";

    cell.setMeterValue(-20.0f);
    EXPECT_FALSE(cell.isTimerRunning());
    // The -20 fed just before was remembered although the timer was at rest. It shares the period
    // with this -25 and wins as the louder, so the new level appears one callback later.
    cell.setMeterValue(-25.0f);
    EXPECT_TRUE(cell.isTimerRunning());
    cell.timerCallback();
    EXPECT_EQ(cell.getLevelLabel().getText(), "-20") << "the louder level was still in the half second";
    cell.setMeterValue(-25.0f);
    cell.timerCallback();
    EXPECT_EQ(cell.getLevelLabel().getText(), "-25");

    // Without the second constructor argument there is no readout: the label is hidden and a level
    // starts no timer.
    ModernCombinedMeterComponent withoutReadout;
    withoutReadout.setMeterValue(-3.0f);
    EXPECT_FALSE(withoutReadout.isTimerRunning());
    EXPECT_FALSE(withoutReadout.getLevelLabel().isVisible());
}

TEST_F(MeterTest, ClipIndicatorFollowsTheModelsReports)
{
    Console console(lnf);
    int clearAllCalls = 0;
    ModernCombinedMeterComponent cell([&] { ++clearAllCalls; }, true);
    console.addAndMakeVisible(cell);
    cell.setBounds(0, 0, 30, 200);
    cell.setChannelName("In 3");
    auto& button = cell.getClipButton();
    EXPECT_EQ(button.getTitle(), "In 3 clipping indicator");
    EXPECT_EQ(button.getDescription(), "In 3 clipping indicator off");

    struct Step
    {
        const char* what;
        MixerModel::PeakStatus report;
        bool clipped;
        bool repaints;
    };
    // The indicator latches: a clip lights it, further reports of no clip leave it lit, and among
    // the model's reports only PEAK_CLEARED puts it out. A repaint is expected just in the two
    // rows where the lit state changes.
    const Step steps[] = {
        {"no clip while clear", MixerModel::PEAK_NO_CLIP, false, false},
        {"cleared while clear", MixerModel::PEAK_CLEARED, false, false},
        {"clip", MixerModel::PEAK_CLIP, true, true},
        {"clip again", MixerModel::PEAK_CLIP, true, false},
        {"no clip keeps the indicator lit", MixerModel::PEAK_NO_CLIP, true, false},
        {"cleared", MixerModel::PEAK_CLEARED, false, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Counted afresh for each step, so a repaint is charged to the report that caused it.
        console.probe.requests = 0;
        cell.setMeterPeak(step.report);
        EXPECT_EQ(cell.isClipped(), step.clipped);
        EXPECT_EQ(button.getToggleState(), step.clipped);
        EXPECT_EQ(console.probe.requests > 0, step.repaints);
    }
    EXPECT_EQ(button.getDescription(), "off");

    // Alt asks the owner to clear every channel and leaves this one to the model's answer.
    cell.setMeterPeak(MixerModel::PEAK_CLIP);
    cell.mouseDown(metertest::mouseEventOn(cell, juce::ModifierKeys::altModifier));
    EXPECT_EQ(clearAllCalls, 1);
    EXPECT_TRUE(cell.isClipped());
    // A plain click clears this cell directly, without calling the owner and without waiting for a
    // report from the model.
    cell.mouseDown(metertest::mouseEventOn(cell));
    EXPECT_EQ(clearAllCalls, 1);
    EXPECT_FALSE(cell.isClipped());
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(button.getDescription(), "In 3 clipping indicator off");
}

TEST_F(MeterTest, ClipIsAnnouncedOnceUntilTheModelClearsIt)
{
    zeltest::RecordingAnnouncementSink sink;
    AccessibilityModelAnnouncer announcer(nullptr);
    quorvel::ShellHost::setAnnouncerForTesting(&announcer);
    // Declared after the announcer and so destroyed before it: ShellHost gives up the pointer
    // while the announcer still exists, even when an ASSERT ends the test early.
    struct Unset
    {
        ~Unset() { quorvel::ShellHost::setAnnouncerForTesting(nullptr); }
    } unset;
    auto& queue = *announcer.getQueue();
    // Announcements wait in the queue until its timer callback hands them on, so nothing reaches
    // the sink before this is called.
    auto speakAll = [&]
    {
        for (int i = 0; i < 3; ++i)
            queue.timerCallback();
    };

    // Only a cell on screen has an accessibility handler to speak for.
    Console window(lnf, 60, 220);
    window.addToDesktop(0);
    ModernCombinedMeterComponent cell({}, true);
    window.addAndMakeVisible(cell);
    cell.setBounds(0, 0, 30, 200);
    cell.setChannelName("In 1");
    ASSERT_NE(cell.getAccessibilityHandler(), nullptr);

    cell.setMeterPeak(MixerModel::PEAK_CLIP);
    speakAll();
    // Neither a repeated clip nor a report of no clip may speak again, since the indicator has
    // stayed lit since the first announcement.
    cell.setMeterPeak(MixerModel::PEAK_CLIP);
    cell.setMeterPeak(MixerModel::PEAK_NO_CLIP);
    speakAll();
    EXPECT_EQ(sink.texts(), juce::StringArray{"In 1 is clipping"});

    // Clearing ends the clip, so the next one counts as new and its text is spoken a second time.
    cell.setMeterPeak(MixerModel::PEAK_CLEARED);
    cell.setMeterPeak(MixerModel::PEAK_CLIP);
    speakAll();
    EXPECT_EQ(sink.texts(), juce::StringArray("In 1 is clipping", "In 1 is clipping"));

    // This cell has no window. It still lights its indicator but puts no text into the queue.
    ModernCombinedMeterComponent offScreen;
    offScreen.setChannelName("In 2");
    offScreen.setMeterPeak(MixerModel::PEAK_CLIP);
    EXPECT_TRUE(offScreen.isClipped());
    EXPECT_EQ(queue.getNumGenericTexts(), 0);

    quorvel::ShellHost::setAnnouncerForTesting(nullptr);
    cell.setMeterPeak(MixerModel::PEAK_CLEARED);
    cell.setMeterPeak(MixerModel::PEAK_CLIP);
    EXPECT_TRUE(cell.isClipped()) << "no announcer, still lit";
    EXPECT_EQ(queue.getNumGenericTexts(), 0);
}

TEST_F(MeterTest, ClickOnAnUnlitClipIndicatorLeavesItUnlit)
{
    // The indicator mirrors the model; a button that flipped itself would show a clip that is none.
    Console console(lnf);
    ModernCombinedMeterComponent cell({}, true);
    console.addAndMakeVisible(cell);
    cell.setBounds(0, 0, 30, 200);
    console.probe.requests = 0;

    // triggerClick posts the click instead of running it, so the state can only be judged after
    // the message loop has delivered it. The repaint request is the sign that it has arrived.
    cell.getClipButton().triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return console.probe.requests > 0; }));
    EXPECT_FALSE(cell.getClipButton().getToggleState());
    EXPECT_FALSE(cell.isClipped());
}

TEST_F(MeterTest, CellLayoutKeepsTheReadoutBandFree)
{
    struct Case
    {
        juce::Rectangle<int> bounds;
        juce::Rectangle<int> clip, meter, label;
    };
    // For 30 x 200 the readout takes the last 28 px, from y 172, and the meter the 147 between 25
    // and 172. In cells that are too small, widths and heights stop at 0 instead of going
    // negative, and a cell lower than 28 px goes wholly to the readout.
    const Case cases[] = {
        {{0, 0, 30, 200}, {4, 8, 22, 9}, {4, 25, 22, 147}, {0, 172, 30, 28}},
        {{0, 0, 6, 40}, {4, 8, 0, 9}, {4, 25, 0, 0}, {0, 12, 6, 28}},
        {{0, 0, 20, 20}, {4, 5, 12, 9}, {4, 20, 12, 0}, {0, 0, 20, 20}},
    };
    // The expected areas are the same with and without a readout: the band is kept free even when
    // no label shows in it, so bars of both kinds line up.
    for (const bool readout : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.bounds.toString());
            ModernCombinedMeterComponent cell({}, readout);
            cell.setBounds(c.bounds);
            EXPECT_EQ(cell.getClipArea(), c.clip);
            EXPECT_EQ(cell.getClipButton().getBounds(), c.clip);
            EXPECT_EQ(cell.getMeter().getBounds(), c.meter);
            EXPECT_EQ(cell.getLevelLabel().getBounds(), c.label);
        }
}

TEST_F(MeterTest, GroupSharesItsWidthBetweenItsMeters)
{
    struct Case
    {
        int count, width;
        std::vector<juce::Rectangle<int>> meters;
    };
    // 3 px go off each side and the rest is divided in whole pixels: (41 - 6) / 2 = 17, with one
    // pixel left unused at the right. Three meters in a width of 10 get 4 / 3 = 1 px each.
    const Case cases[] = {
        {1, 40, {{3, 3, 34, 93}}},
        {2, 41, {{3, 3, 17, 93}, {20, 3, 17, 93}}},
        {3, 10, {{3, 3, 1, 93}, {4, 3, 1, 93}, {5, 3, 1, 93}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        // One name is given whatever the count, so the groups of two and three also test a list
        // that is too short.
        MeterGroupComponent group(c.count, {}, {"Left"});
        group.setBounds(0, 0, c.width, 100);
        ASSERT_EQ(group.getNumMeters(), c.count);
        EXPECT_EQ(group.getMeterArea(), juce::Rectangle<int>(0, 3, c.width, 93));
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(group.getMeter(i)->getBounds(), c.meters[static_cast<size_t>(i)]);
        EXPECT_EQ(group.getMeter(0)->getClipButton().getName(), "Left");
        if (c.count > 1)
            EXPECT_EQ(group.getMeter(1)->getClipButton().getName(), "") << "no name given";
    }
}

TEST(MeterGroup, ChannelsItDoesNotHaveAreIgnoredWithAnAssertion)
{
    MeterGroupComponent group(2, {}, {"Left", "Right"});
    group.setBounds(0, 0, 40, 300);

    zeltest::LogCapture log;
    // Channels 0 and 1 exist, so these calls try both sides of the range: one below it, the first
    // one past it and one far beyond. Each has to log an assertion and change nothing.
    group.setMeterValue(-1, 0.0f);
    group.setMeterValue(2, 0.0f);
    group.setMeterPeak(2, MixerModel::PEAK_CLIP);
    group.setChannelName(7, "Nobody");
    EXPECT_EQ(log.countStartingWith("JUCE Assertion failure"), 4) << log.getLines().joinIntoString("\n");

    // The channels that do exist must not have received the clip or the name meant for another.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(group.getMeter(i)->isClipped());
        EXPECT_NE(group.getMeter(i)->getClipButton().getName(), "Nobody");
    }
}

TEST(MeterGroup, WithoutChannelsItBuildsNoMetersAndLaysOutNothing)
{
    // Opened before the groups are built, because the constructor itself asserts on a count of 0
    // or -3.
    zeltest::LogCapture log;
    for (const int count : {0, -3})
    {
        MeterGroupComponent group(count, {}, {});
        group.setBounds(0, 0, 40, 300);
        EXPECT_EQ(group.getNumMeters(), 0);
        EXPECT_EQ(group.getNumChildComponents(), 0);
        // Channel 0 does not exist either in a group without meters, so even the lowest index has
        // to be checked against the count.
        group.setMeterValue(0, 0.0f);
    }
    // The count and then the channel, for each group.
    EXPECT_EQ(log.countStartingWith("JUCE Assertion failure"), 4) << log.getLines().joinIntoString("\n");
}

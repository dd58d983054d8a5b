/*
 * Drives one meter bar, then the whole metering column of bar, clip lamp and level readout, by
 * setting levels and calling the timer callbacks by hand. No message loop runs, so a tick count is
 * an exact amount of fall and nothing depends on real time. The bar stores its target in setValue
 * and moves toward it only on a tick, while the column gathers levels between its own callbacks
 * and shows their maximum. MeterTimer is one clock shared by the bars, so its state can carry over
 * from one test to the next.
 */
#include <limits>

#include <gtest/gtest.h>

#include "ClassicTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MouseEvents.h"
#include "support/RepaintCounter.h"
#include "ui/controls/CombinedMeterComponent.h"
#include "ui/lookandfeel/ClassicArtwork.h"

using zeltest::RepaintCounter;

namespace
{

class ClassicMeterTest : public zeltest::AssertionFreeTest
{
protected:
    static void ticks(MeterComponent& meter, int count)
    {
        for (int i = 0; i < count; ++i)
            meter.timerCallback();
    }
};

// The count goes up before onCall runs, so a hook may remove its own listener from inside the
// callback.
struct CountingListener : CombinedMeterComponent::Listener
{
    int calls = 0;
    std::function<void()> onCall;
    void clearAllPeaksRequested() override
    {
        ++calls;
        if (onCall)
            onCall();
    }
};

} // namespace

TEST_F(ClassicMeterTest, LitHeightSteps)
{
    // Near the top the lower step shows between whole decibels: -0.5 gives the 160 px of -1.0, and
    // -3.9 the 145 px of -4.0. The last 5 px go out just below -66.0. NaN compares false with
    // every threshold, so it needs its own row to prove that it ends at 0.
    const std::pair<double, int> cases[] = {
        {1.0, 163},  {0.0, 163},  {-0.5, 160}, {-1.0, 160}, {-3.9, 145},
        {-4.0, 145}, {-5.0, 140}, {-55.0, 15}, {-56.0, 15}, {-59.0, 10},
        {-60.0, 10}, {-66.0, 5},  {-66.1, 0},  {-128.0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [db, pixels] : cases)
        EXPECT_EQ(MeterComponent::litHeightFor(db), pixels) << db << " dB";
}

TEST_F(ClassicMeterTest, RisesAtOnceAndFallsTwoDecibelsPerTick)
{
    MeterComponent meter;
    meter.setValue(0.0);
    ticks(meter, 1);
    EXPECT_EQ(meter.getBarHeight(), 163) << "a rise shows on the first tick";

    meter.setValue(-128.0);
    // At 2 dB a tick, 25 ticks from 0 dB reach -50.
    ticks(meter, 25);
    EXPECT_DOUBLE_EQ(meter.getDisplayedLevel(), -50.0);
    EXPECT_EQ(meter.getBarHeight(), 30);

    // 25 + 38 = 63 ticks give -126, one step short of the target, so the meter may not report rest
    // yet.
    ticks(meter, 38);
    EXPECT_DOUBLE_EQ(meter.getDisplayedLevel(), -126.0);
    EXPECT_FALSE(meter.isAtRest());
    ticks(meter, 1);
    EXPECT_DOUBLE_EQ(meter.getDisplayedLevel(), -128.0) << "64 ticks from 0 dB";
    EXPECT_TRUE(meter.isAtRest());

    // A rise in mid-fall is shown at once, however large.
    meter.setValue(-20.0);
    ticks(meter, 3);
    meter.setValue(+1.0);
    ticks(meter, 1);
    EXPECT_EQ(meter.getBarHeight(), 163);
}

TEST_F(ClassicMeterTest, WildLevelsSettleLikeSilence)
{
    // A level the bar cannot show must not keep the shared clock ticking for ever.
    MeterComponent meter;
    // The meter is silent already, so it must be at rest straight after setValue, with no tick. A
    // NaN kept as the target would never equal the displayed level, and rest would never come.
    for (const double level :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
    {
        meter.setValue(level);
        EXPECT_TRUE(meter.isAtRest()) << level;
        EXPECT_EQ(meter.getBarHeight(), 0);
    }

    // Infinity less 2 dB is still infinity, so the fall can end only if the bar starts from a
    // finite top.
    meter.setValue(std::numeric_limits<double>::infinity());
    ticks(meter, 1);
    EXPECT_EQ(meter.getBarHeight(), 163);
    meter.setValue(-128.0);
    ticks(meter, 200);
    EXPECT_TRUE(meter.isAtRest()) << "the fall from the top ends";
    EXPECT_EQ(meter.getBarHeight(), 0);
}

TEST_F(ClassicMeterTest, RepaintsOnlyWhenTheLitHeightChanges)
{
    MeterComponent meter;
    meter.setVisible(true);
    auto* counter = &RepaintCounter::install(meter);
    // Zeroed after the setup so that only repaints caused by the levels below are counted.
    counter->count = 0;

    meter.setValue(-6.5); // 135 px
    EXPECT_EQ(counter->count, 0) << "nothing moves before the tick";
    ticks(meter, 1);
    EXPECT_EQ(counter->count, 1);

    meter.setValue(-7.5); // still 135 px
    ticks(meter, 1);
    meter.setValue(-6.1);
    ticks(meter, 1);
    EXPECT_EQ(counter->count, 1) << "moves within one step";

    // Only the first of the three ticks changes the height, from 135 to 140 px; the two at rest
    // must not repaint.
    meter.setValue(-5.5); // 140 px
    ticks(meter, 3);
    EXPECT_EQ(counter->count, 2);
}

TEST_F(ClassicMeterTest, ClockRestsWithTheMetersAndWakesForALevel)
{
    auto* clock = MeterTimer::getInstance();
    MeterComponent meter;
    // The clock stops in a tick that finds no bar moving, so one tick settles whatever state an
    // earlier test left it in.
    clock->tick();
    ASSERT_TRUE(meter.isAtRest());
    EXPECT_FALSE(clock->isRunning()) << "silence keeps the clock still";

    meter.setValue(-20.0);
    EXPECT_TRUE(clock->isRunning());
    clock->tick();
    EXPECT_EQ(meter.getBarHeight(), 105);
    EXPECT_FALSE(clock->isRunning()) << "the bar has arrived";

    meter.setValue(-128.0);
    EXPECT_TRUE(clock->isRunning()) << "a fall needs ticks too";
    // The fall from -20 to -128 is 108 dB, or 54 ticks, so 60 are enough; the limit turns a clock
    // that never stops into a failure instead of a hang.
    for (int i = 0; i < 60 && clock->isRunning(); ++i)
        clock->tick();
    EXPECT_FALSE(clock->isRunning());
    EXPECT_EQ(meter.getBarHeight(), 0);
}

TEST_F(ClassicMeterTest, BarDrawsTheLitPictureFromTheBottomAtHalfSize)
{
    MeterComponent meter;
    meter.setValue(-20.0); // 105 px lit
    meter.timerCallback();

    // The recorded draws are matched by pixel address, so these images must share their pixels
    // with the ones the meter paints.
    const auto lit = ClassicArtwork::get("masterMeters_on_34x326_80x350y_png");
    const auto unlit = ClassicArtwork::get("meters_off_34x326with_background_png");
    juce::Image canvas(juce::Image::ARGB, 17, 163, true);
    classictest::RecordingRenderer renderer(canvas);
    {
        juce::Graphics g(renderer);
        meter.paint(g);
    }
    // 105 lit pixels at half size are 210 source rows. The unlit picture fills the top with its
    // first 326 - 210 = 116 rows in 58 px, and the lit one supplies the bottom 210 rows; 58 + 105
    // = 163, so no gap or overlap is left.
    ASSERT_EQ(renderer.drawn.size(), 2u);
    EXPECT_EQ(renderer.drawn[0].sourceIn(unlit), juce::Rectangle<int>(0, 0, 34, 326 - 210));
    EXPECT_EQ(renderer.drawn[0].target, juce::Rectangle<float>(0, 0, 17, 58));
    EXPECT_EQ(renderer.drawn[1].sourceIn(lit), juce::Rectangle<int>(0, 326 - 210, 34, 210));
    EXPECT_EQ(renderer.drawn[1].target, juce::Rectangle<float>(0, 58, 17, 105));
}

TEST_F(ClassicMeterTest, LampHoldsAClipUntilClearedAndAltClickAsksTheListenersOnce)
{
    CombinedMeterComponent meters;
    auto& lamp = meters.getLamp();
    CountingListener listener;
    meters.addListener(&listener);
    // The duplicate must not be called twice and the null must not be called at all; the single
    // call counted after the alt-click proves both.
    meters.addListener(&listener);
    meters.addListener(nullptr);

    meters.setPeak(MixerModel::PEAK_CLIP);
    EXPECT_TRUE(lamp.isClipped());
    meters.setPeak(MixerModel::PEAK_NO_CLIP);
    EXPECT_TRUE(lamp.isClipped()) << "no clip now is no reason to forget the last one";

    lamp.mouseDown(zeltest::mouseEventOn(lamp, juce::ModifierKeys(juce::ModifierKeys::altModifier)));
    EXPECT_TRUE(lamp.isClipped()) << "alt-click leaves the clearing to the listeners";
    EXPECT_EQ(listener.calls, 1);

    // A plain click clears this lamp alone and asks no listener, so the count stays at 1.
    lamp.mouseDown(zeltest::mouseEventOn(lamp));
    EXPECT_FALSE(lamp.isClipped());
    EXPECT_EQ(listener.calls, 1);

    meters.setPeak(MixerModel::PEAK_CLIP);
    meters.setPeak(MixerModel::PEAK_CLEARED);
    EXPECT_FALSE(lamp.isClipped());
}

TEST_F(ClassicMeterTest, ClearAllPeaksWalksBackwardsAndSurvivesRemoval)
{
    CombinedMeterComponent meters;
    std::vector<char> order;
    CountingListener a, b, c;
    a.onCall = [&]
    {
        order.push_back('a');
    };
    b.onCall = [&]
    {
        order.push_back('b');
        meters.removeListener(&b);
    };
    c.onCall = [&]
    {
        order.push_back('c');
        meters.removeListener(&c);
    };
    for (auto* l : {&a, &b, &c})
        meters.addListener(l);

    // Both c and b remove themselves while being called. Going from last to first, a removal
    // shifts only entries already visited, so a is still reached.
    meters.clearAllPeaks();
    EXPECT_EQ(order, (std::vector<char>{'c', 'b', 'a'}));

    meters.removeListener(&c); // absent: ignored
    order.clear();
    meters.clearAllPeaks();
    EXPECT_EQ(order, (std::vector<char>{'a'}));
}

TEST_F(ClassicMeterTest, ReadoutShowsTheHighestLevelOfThePeriodAsAWholeNumber)
{
    CombinedMeterComponent meters;
    auto& label = meters.getLevelLabel();
    EXPECT_EQ(label.getText(), "-128");

    struct Case
    {
        std::vector<double> levels;
        const char* shown;
    };
    // The fraction is cut toward zero, so -3.7 reads -3 and -0.4 reads 0 without a sign. The empty
    // row shows that each callback starts a new period instead of keeping the old maximum. NaN
    // comes first in its row to catch a maximum that gets stuck on it, and infinity must be
    // limited before it becomes an integer.
    const Case cases[] = {
        {{-3.7}, "-3"},
        {{-0.4}, "0"},
        {{-20.0, -3.7, -12.0}, "-3"},
        {{}, "-128"},
        {{std::numeric_limits<double>::quiet_NaN(), -9.9}, "-9"},
        {{10.2}, "10"}, // the level as it came, not the bar's ceiling
        {{std::numeric_limits<double>::infinity()}, "1000000"},
    };
    for (const auto& c : cases)
    {
        for (const double level : c.levels)
            meters.setMeterValue(level);
        meters.timerCallback();
        EXPECT_EQ(label.getText(), c.shown);
    }
}

TEST_F(ClassicMeterTest, ReadoutRunsOnlyWhileLevelsArrive)
{
    CombinedMeterComponent meters;
    EXPECT_FALSE(meters.isReadoutRunning()) << "nothing to read out yet";

    meters.setMeterValue(-10.0);
    EXPECT_TRUE(meters.isReadoutRunning());
    // This callback shows -10 and opens a new period; the next finds no level, writes -128 and
    // stops the timer. Stopping here would leave -10 on display.
    meters.timerCallback();
    EXPECT_TRUE(meters.isReadoutRunning()) << "one quiet period still has to show -128";
    meters.timerCallback();
    EXPECT_EQ(meters.getLevelLabel().getText(), "-128");
    EXPECT_FALSE(meters.isReadoutRunning());
}

TEST_F(ClassicMeterTest, ColumnLayout)
{
    // The column sets its own size and layout when constructed. The bar ends at 13 + 163 = 176
    // while the label starts at 171, so their bounds overlap by 5 px.
    CombinedMeterComponent meters;
    EXPECT_EQ(meters.getBounds(), juce::Rectangle<int>(0, 0, 27, 200));
    EXPECT_EQ(meters.getMeter().getBounds(), juce::Rectangle<int>(5, 13, 17, 163));
    EXPECT_EQ(meters.getLamp().getBounds(), juce::Rectangle<int>(5, 0, 17, 11));
    EXPECT_EQ(meters.getLevelLabel().getBounds(), juce::Rectangle<int>(0, 171, 27, 24));
    EXPECT_TRUE(meters.getMeter().isVisible() && meters.getLamp().isVisible() &&
                meters.getLevelLabel().isVisible());
}

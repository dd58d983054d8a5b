/*
 * Checks the rotary knobs of the control panel: a ModernSliderWithMeter shows either its parameter
 * or, after a timeout, a ring with the meter level, both drawn through one inner ModernSlider.
 * Setting a value, hovering or pressing can bring up the parameter, and the knob's own timer
 * callback brings the ring back. While the ring has something to move it is registered with the
 * shared MeterTimer, and it leaves that clock at silence, while the parameter shows or on
 * destruction. The tests call the callbacks and ticks by hand and count repaints and draws on a
 * Console.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MeterTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/controls/ModernSliderWithMeter.h"

using metertest::Console;
using metertest::MeterTest;
using metertest::mouseEventOn;

namespace
{

/** A knob of the control panel on a console, with what it reports recorded. */
struct PanelKnob
{
    // The callbacks capture this, so a PanelKnob must stay where it was built; tests that need to
    // destroy one early hold it by unique_ptr. The console is declared before the knob and
    // outlives it.
    PanelKnob(juce::LookAndFeel& lnf, ModernSlider::ModernSliderstyle parameterStyle, bool showOnHover)
        : console(lnf, 120, 120), knob("Gain", parameterStyle, showOnHover)
    {
        console.addAndMakeVisible(knob);
        knob.setBounds(10, 10, 100, 100);
        knob.onParameterValueChange = [this]
        {
            ++valueChanges;
        };
        knob.onParameterDisplayChange = [this](bool showing)
        {
            displayChanges.push_back(showing);
        };
    }

    /** The parameter shown at the value, then timed out: the ring shows. */
    void showRing(double value = 0.5)
    {
        // Both steps are needed: a fresh knob shows neither parameter nor ring, and the ring
        // appears when a shown parameter times out. The two calls leave true and then false in
        // displayChanges.
        knob.setParameterValue(value);
        knob.timerCallback();
    }

    ModernSlider& slider() { return knob.getSlider(); }

    Console console;
    ModernSliderWithMeter knob;
    int valueChanges = 0;
    std::vector<bool> displayChanges;
};

} // namespace

TEST_F(MeterTest, KnobStylesSetTheirRangeAndFeel)
{
    struct Case
    {
        ModernSlider::ModernSliderstyle style;
        double minimum, maximum, interval, skew;
        juce::Slider::SliderStyle form;
    };
    // A skew above 1 gives the loud end more of the travel. With skew 4 over -128 to 0, the middle
    // position is -128 + 128 x 0.5^(1/4), about -20 dB; with skew 2 it is about -37 dB.
    const Case cases[] = {
        {ModernSlider::panStyle, 0.0, 1.0, 0.0, 1.0, juce::Slider::RotaryVerticalDrag},
        {ModernSlider::levelStyle, -128.0, 0.0, 0.5, 4.0, juce::Slider::RotaryVerticalDrag},
        {ModernSlider::plusMinusSixStyle, -6.0, 6.0, 0.0, 1.0, juce::Slider::RotaryVerticalDrag},
        {ModernSlider::dotBarStyle, -128.0, 0.0, 0.0, 2.0, juce::Slider::RotaryVerticalDrag},
        {ModernSlider::arcMeterStyle, 0.0, 1.0, 0.0, 1.0, juce::Slider::RotaryVerticalDrag},
        {ModernSlider::autoGainStyle, 0.0, 10.0, 0.0, 1.0, juce::Slider::LinearVertical},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        ModernSlider knob("knob", c.style);
        EXPECT_EQ(knob.getStyle(), static_cast<int>(c.style));
        EXPECT_EQ(knob.getMinimum(), c.minimum);
        EXPECT_EQ(knob.getMaximum(), c.maximum);
        EXPECT_EQ(knob.getInterval(), c.interval);
        EXPECT_EQ(knob.getSkewFactor(), c.skew);
        EXPECT_EQ(knob.getSliderStyle(), c.form);
        EXPECT_TRUE(knob.getWantsKeyboardFocus());
        // The text is floored to two decimals. Cutting toward zero would give -12.34 here, and
        // rounding would give 0.46 for the next value, so the two checks together rule out both.
        EXPECT_EQ(knob.getTextFromValue(-12.349), "-12.35") << "cut down, not rounded";
        EXPECT_EQ(knob.getTextFromValue(0.456), "0.45");
    }
    ModernSlider bar("bar", ModernSlider::dotBarStyle);
    EXPECT_EQ(bar.findColour(ModernSlider::knobFaceColourId).getARGB(), 0xffbfc0c2u);
    EXPECT_EQ(static_cast<double>(bar.getProperties()["ptr"]), 0.6);

    // Range, interval and skew are applied when the slider is built. setStyle leaves them alone,
    // which lets the panel knob switch to the ring's drawing and back without disturbing the
    // parameter.
    bar.setStyle(ModernSlider::dotStyle);
    EXPECT_EQ(bar.getStyle(), 4);
    EXPECT_EQ(bar.getMinimum(), -128.0) << "a new style changes the drawing only";
}

TEST_F(MeterTest, KnobShowsTheParameterWhileHoveredAndTheRingOnceTheMouseHasLeft)
{
    PanelKnob panel(lnf, ModernSlider::levelStyle, true);
    auto& knob = panel.knob;
    EXPECT_FALSE(knob.isShowingParameter());
    EXPECT_FALSE(knob.isShowingRing());

    panel.showRing(0.3);
    EXPECT_EQ(panel.displayChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(knob.isShowingRing());
    // While the ring shows, the inner slider carries the ring's style; the style given at
    // construction has to come back together with the parameter.
    EXPECT_EQ(panel.slider().getStyle(), ModernSlider::dotMeterStyle);

    panel.slider().mouseEnter(mouseEventOn(panel.slider()));
    EXPECT_TRUE(knob.isShowingParameter());
    EXPECT_FALSE(knob.isShowingRing());
    EXPECT_EQ(panel.slider().getStyle(), ModernSlider::levelStyle);
    EXPECT_EQ(panel.slider().getValue(), 0.3);

    // The timeout comes round while the mouse stays: the parameter stays too.
    for (int i = 0; i < 3; ++i)
        knob.timerCallback();
    EXPECT_TRUE(knob.isShowingParameter());
    // A timeout that finds the mouse still over the knob must leave the timer running, or nothing
    // would hide the parameter after the mouse has left.
    EXPECT_TRUE(knob.isTimerRunning());
    EXPECT_EQ(knob.getTimerInterval(), ModernSliderWithMeter::defaultDisplayTimeoutMs);

    panel.slider().mouseExit(mouseEventOn(panel.slider()));
    EXPECT_TRUE(knob.isShowingParameter()) << "until the timeout";
    knob.timerCallback();
    EXPECT_FALSE(knob.isShowingParameter());
    EXPECT_FALSE(knob.isTimerRunning());
    EXPECT_TRUE(knob.isShowingRing());
    // One pair of true and false for showRing and one for the hover. The three timeouts under the
    // mouse reported nothing, because the display did not change.
    EXPECT_EQ(panel.displayChanges, (std::vector<bool>{true, false, true, false}));
}

TEST_F(MeterTest, KnobPressShowsTheParameterAndATurnReportsUnlessItsStyleIsTheAutomaticGain)
{
    for (const auto style : {ModernSlider::levelStyle, ModernSlider::autoGainStyle})
    {
        SCOPED_TRACE(static_cast<int>(style));
        const bool reacts = style != ModernSlider::autoGainStyle;
        PanelKnob panel(lnf, style, true);
        panel.showRing();
        // Drops the two entries that showRing recorded, so that what follows comes from hover and
        // press alone.
        panel.displayChanges.clear();
        auto& slider = panel.slider();

        slider.mouseEnter(mouseEventOn(slider));
        EXPECT_EQ(panel.knob.isShowingParameter(), reacts) << "hover";
        slider.mouseExit(mouseEventOn(slider));
        // After a hover that reacted, the parameter is still up until its timeout. Letting it run
        // out here makes the press start from the ring, so the press check cannot pass on the
        // hover's account.
        if (panel.knob.isTimerRunning())
            panel.knob.timerCallback();

        slider.mouseDown(mouseEventOn(slider, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ(panel.knob.isShowingParameter(), reacts) << "press";
        // The synchronous notification reaches the knob inside the call, as the later checks of
        // count and value need. For the automatic gain the knob's parameter keeps the 0.5 that
        // showRing set.
        slider.setValue(0.8, juce::sendNotificationSync); // as a drag turns it
        slider.mouseUp(mouseEventOn(slider));

        EXPECT_EQ(panel.valueChanges, reacts ? 1 : 0);
        EXPECT_EQ(panel.knob.getParameterValue(), reacts ? 0.8 : 0.5);
        EXPECT_EQ(panel.displayChanges.empty(), !reacts);
        // Exactly one of the two holds: a style that reacts has the parameter up, the automatic
        // gain still has its ring.
        EXPECT_NE(panel.knob.isShowingRing(), reacts);
    }
}

TEST_F(MeterTest, KnobSetToTheValueItHasStillRepaintsToShowTheParameter)
{
    PanelKnob panel(lnf, ModernSlider::levelStyle, false);
    panel.knob.setMeterValue(-20.0f);
    panel.showRing(0.4);
    auto& probe = panel.console.probe;
    // Flushes the repaints caused by the set-up, so that the counts cleared below start from a
    // settled picture.
    probe.paintPending();
    EXPECT_EQ(lnf.draws["ring"], 1);
    EXPECT_EQ(lnf.lastRingLevel, -20.0f);

    lnf.draws.clear();
    probe.requests = 0;
    // The slider sees no change of value and would ask for no repaint by itself. The knob has to
    // ask, because the picture changes from ring to parameter.
    panel.knob.setParameterValue(0.4);
    EXPECT_GT(probe.requests, 0);
    EXPECT_TRUE(probe.paintPending());
    EXPECT_EQ(lnf.draws["knob"], 1);
    EXPECT_EQ(lnf.draws["ring"], 0) << "the parameter shows, not the ring";
}

TEST_F(MeterTest, KnobAltArrowsStepByOneWithinTheRange)
{
    struct Case
    {
        double start;
        int key;
        juce::ModifierKeys mods;
        bool consumed;
        double expected;
    };
    const auto alt = juce::ModifierKeys(juce::ModifierKeys::altModifier);
    // The step is 1 although the range below has an interval of 0.5. At the upper end the key is
    // still consumed while the value stays at 50; up, letters and arrows without Alt are passed on
    // unused.
    const Case cases[] = {
        {49.0, juce::KeyPress::rightKey, alt, true, 50.0},
        {50.0, juce::KeyPress::rightKey, alt, true, 50.0},
        {1.0, juce::KeyPress::leftKey, alt, true, 0.0},
        {10.0, juce::KeyPress::upKey, alt, false, 10.0},
        {10.0, 'a', alt, false, 10.0},
        {10.0, juce::KeyPress::rightKey, {}, false, 10.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.start) + " " + juce::KeyPress(c.key, c.mods, 0).getTextDescription());
        PanelKnob panel(lnf, ModernSlider::levelStyle, false);
        panel.knob.setRange(0.0, 50.0, 0.5);
        panel.knob.setParameterValue(c.start);
        EXPECT_EQ(panel.knob.keyPressed(juce::KeyPress(c.key, c.mods, 0)), c.consumed);
        EXPECT_EQ(panel.slider().getValue(), c.expected);
        // Rows that leave the value alone have no report to wait for.
        if (c.expected != c.start)
        {
            // Reported as the user's change, a moment later.
            EXPECT_EQ(panel.valueChanges, 0);
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return panel.valueChanges == 1; }));
            EXPECT_EQ(panel.knob.getParameterValue(), c.expected);
        }
    }
}

TEST_F(MeterTest, KnobRingFallsByItsDecayInWholeHalfDecibels)
{
    struct Case
    {
        const char* what;
        float decay;
        std::vector<float> levels;   // fed before each tick
        std::vector<float> expected; // shown after it
    };
    // In each tick the fed level is clamped to -128 to 0, the ring takes the higher of it and the
    // last level less the decay, and the result is cut toward zero to half a decibel. So -3.3
    // shows as -3.0, and -300 after 0 shows as -2.
    const Case cases[] = {
        {"from full scale to silence", 2.0f, {0.0f, -128.0f, -128.0f, -128.0f}, {0.0f, -2.0f, -4.0f, -6.0f}},
        {"a faster decay", 6.0f, {0.0f, -128.0f, -128.0f}, {0.0f, -6.0f, -12.0f}},
        {"cut toward zero", 2.0f, {-127.7f, -3.3f, -0.2f}, {-127.5f, -3.0f, 0.0f}},
        {"clamped", 2.0f, {3.0f, -300.0f}, {0.0f, -2.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PanelKnob panel(lnf, ModernSlider::levelStyle, false);
        panel.knob.setMeterDecay(c.decay);
        panel.showRing();
        for (size_t i = 0; i < c.levels.size(); ++i)
        {
            panel.knob.setMeterValue(c.levels[i]);
            tick();
            // Multiples of 0.5 are exact in a float, so no tolerance is needed.
            EXPECT_EQ(panel.knob.getDisplayedMeterLevel(), c.expected[i]) << "tick " << i;
        }
    }

    // A level that stays shows a ring that stays: nothing repaints.
    PanelKnob steady(lnf, ModernSlider::levelStyle, false);
    steady.knob.setMeterValue(-12.0f);
    steady.showRing();
    // One tick settles the ring on -12 before the request count is cleared; the 25 ticks after it
    // must then ask for nothing.
    tick();
    steady.console.probe.requests = 0;
    tick(25);
    EXPECT_EQ(steady.console.probe.requests, 0);
}

TEST_F(MeterTest, AKnobRingAtSilenceLetsTheMeterClockRestUntilALevelRises)
{
    auto& clock = *MeterTimer::getInstance();
    PanelKnob panel(lnf, ModernSlider::levelStyle, false);
    panel.showRing();
    EXPECT_TRUE(panel.knob.isShowingRing());
    // A ring can be on show without being on the clock: the first concerns what is drawn, the
    // second whether the level still has to move.
    EXPECT_FALSE(panel.knob.isRingRunning()) << "silent from the start: nothing to move";
    EXPECT_FALSE(clock.isRunning());

    panel.knob.setMeterValue(-128.0f);
    EXPECT_FALSE(clock.isRunning()) << "silence wakes nothing";
    panel.knob.setMeterValue(-20.0f);
    EXPECT_TRUE(panel.knob.isRingRunning());
    EXPECT_TRUE(clock.isRunning());
    tick();
    EXPECT_EQ(panel.knob.getDisplayedMeterLevel(), -20.0f);

    // The level goes: the ring falls 2 dB a tick and, once at the floor, leaves the clock.
    panel.knob.setMeterValue(-128.0f);
    int ticks = 0;
    // The limit of 200 keeps a ring that never leaves the clock from hanging the test.
    while (clock.isRunning() && ticks < 200)
    {
        tick();
        ++ticks;
    }
    // From -20 to -128 is 108 dB, or 54 ticks at 2 dB each. The ring must leave the clock in the
    // very tick that reaches the floor, since one more would make it 55.
    EXPECT_EQ(ticks, 54) << "from -20 to -128";
    EXPECT_EQ(panel.knob.getDisplayedMeterLevel(), -128.0f);
    EXPECT_FALSE(panel.knob.isRingRunning());
    EXPECT_TRUE(panel.knob.isShowingRing());

    // While the parameter shows, a level only waits for the ring.
    panel.knob.setParameterValue(0.3);
    // The level is kept although the clock stays at rest. When the timeout brings the ring back,
    // it jumps from -128 to -6 without waiting for a tick.
    panel.knob.setMeterValue(-6.0f);
    EXPECT_FALSE(clock.isRunning());
    panel.knob.timerCallback();
    EXPECT_TRUE(panel.knob.isRingRunning());
    EXPECT_EQ(panel.knob.getDisplayedMeterLevel(), -6.0f) << "the first step is taken at once";
}

TEST_F(MeterTest, KnobColoursFadeOverAboutTenTicksWhenDisabledAndBack)
{
    Console console(lnf);
    ModernSliderWithMeter knob("Gain", ModernSlider::levelStyle);
    console.addAndMakeVisible(knob);
    auto& slider = knob.getSlider();
    const auto outline = slider.findColour(juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour(juce::Slider::rotarySliderFillColourId);
    const auto body = slider.findColour(juce::Slider::backgroundColourId);
    // If the two colours were equal, finding the outline colour after the fade would prove
    // nothing.
    ASSERT_NE(outline, fill);

    // Runs the fade by hand until the slider stops its own timer. The limit of 100 ends the loop
    // if it never does.
    auto ticksToSettle = [&]
    {
        int ticks = 0;
        while (slider.isTimerRunning() && ticks < 100)
        {
            slider.timerCallback();
            ++ticks;
        }
        return ticks;
    };

    knob.setEnabled(false);
    EXPECT_FALSE(slider.isEnabled());
    ASSERT_TRUE(slider.isTimerRunning());
    EXPECT_EQ(slider.getTimerInterval(), 1000 / ModernSlider::fadeHz);
    slider.timerCallback();
    EXPECT_NEAR(slider.getEnableFade(), 0.9f, 1.0e-6f);
    // One tick was already taken above, so it is added: ten steps of 0.1 lead from 1.0 to 0.
    EXPECT_EQ(ticksToSettle() + 1, 10);
    // Fully faded, fill and body both take the outline colour; enabling the knob again has to
    // bring back the two original colours.
    EXPECT_EQ(slider.getFillColour(), outline);
    EXPECT_EQ(slider.getKnobColour(), outline);

    knob.setEnabled(true);
    EXPECT_EQ(ticksToSettle(), 10);
    EXPECT_EQ(slider.getFillColour(), fill);
    EXPECT_EQ(slider.getKnobColour(), body);
}

TEST_F(MeterTest, KnobDestroyedWhileItsRingRunsLeavesTheMeterClockClean)
{
    // Under the address sanitizer a clock still holding the knob's ring fails here.
    auto panel = std::make_unique<PanelKnob>(lnf, ModernSlider::levelStyle, false);
    panel->knob.setMeterValue(-10.0f);
    panel->showRing();
    tick();
    ASSERT_TRUE(panel->knob.isRingRunning());
    // The ring is registered at this moment, so the destructor has to take it off the clock. The
    // ticks that follow would otherwise reach freed memory.
    panel.reset();
    tick(3);

    // And one destroyed while its parameter shows, between rings.
    panel = std::make_unique<PanelKnob>(lnf, ModernSlider::levelStyle, false);
    panel->showRing();
    panel->knob.setParameterValue(0.2);
    // Showing the parameter has already taken the ring off the clock, so here the destructor runs
    // for a knob that is not registered.
    EXPECT_FALSE(panel->knob.isRingRunning());
    panel.reset();
    tick(3);
}

TEST_F(MeterTest, MetersAndKnobsOutlivingTheClockAtShutdownNeitherTouchNorReviveIt)
{
    auto meter = std::make_unique<ModernMeterComponent>();
    auto panel = std::make_unique<PanelKnob>(lnf, ModernSlider::levelStyle, false);
    panel->knob.setMeterValue(-10.0f);
    panel->showRing();
    // Makes sure that the clock is deleted while a ring is still registered, which is the case the
    // test is about.
    ASSERT_TRUE(panel->knob.isRingRunning());

    // The framework deletes its shutdown singletons before the last windows may go.
    MeterTimer::deleteInstance();

    panel.reset();
    meter.reset();
    // Destructors that asked for the clock with getInstance() would have created a new one during
    // shutdown; a null pointer here shows that they did not.
    EXPECT_EQ(MeterTimer::getInstanceWithoutCreating(), nullptr);
}

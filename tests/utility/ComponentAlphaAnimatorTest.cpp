/*
 * Tests the fading of components by calling timerCallback() directly, so results depend on the
 * number of ticks and not on real time. tickUntilStopped() drives a fade to its end and returns
 * the alpha after each tick, which expectAlphas() compares within the 8-bit resolution.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "utility/ComponentAlphaAnimator.h"

namespace
{

// Components store their alpha in 8 bits.
constexpr float alphaResolution = 1.0f / 255.0f;

void expectAlphas(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], alphaResolution) << "tick " << i + 1;
}

std::vector<float> tickUntilStopped(utility::ComponentAlphaAnimator& animator, const juce::Component& probe)
{
    std::vector<float> alphas;
    // The cap ends the loop if a fade never stops. The longest fade tested here needs about 100
    // ticks, so it stays well below.
    for (int tick = 0; tick < 200 && animator.isTimerRunning(); ++tick)
    {
        animator.timerCallback();
        alphas.push_back(probe.getAlpha());
    }
    return alphas;
}

TEST(ComponentAlphaAnimator, DefaultFadesStepByHalfEvery40Ms)
{
    juce::Component a, b;
    // Hidden at first, to show that fading in makes a component visible.
    b.setVisible(false);
    utility::ComponentAlphaAnimator animator;
    animator.add(&a);
    animator.add(&b);
    EXPECT_EQ(animator.getInterval(), 40);

    animator.fade(true);
    EXPECT_FLOAT_EQ(b.getAlpha(), 0.0f);
    EXPECT_TRUE(b.isVisible());
    // Two steps of 0.5 reach the end; the third tick leaves the alpha unchanged and stops the
    // timer.
    expectAlphas(tickUntilStopped(animator, b), {0.5f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(a.getAlpha(), 1.0f);

    animator.fade(false);
    EXPECT_FLOAT_EQ(b.getAlpha(), 1.0f) << "fading out waits for the first tick";
    expectAlphas(tickUntilStopped(animator, b), {0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(b.isVisible()) << "a fade out never hides";
}

TEST(ComponentAlphaAnimator, NewFadeRestartsFromItsEnd)
{
    juce::Component c;
    utility::ComponentAlphaAnimator animator;
    animator.add(&c);

    animator.fade(false);
    animator.timerCallback();
    // The fade out had reached 0.5. The new fade does not go on from there but starts at 0, so its
    // first tick gives 0.5 and not 1.
    animator.fade(true);
    EXPECT_FLOAT_EQ(c.getAlpha(), 0.0f);
    animator.timerCallback();
    EXPECT_NEAR(c.getAlpha(), 0.5f, alphaResolution);
}

TEST(ComponentAlphaAnimator, DeletedComponentIsSkipped)
{
    auto gone = std::make_unique<juce::Component>();
    juce::Component kept;
    utility::ComponentAlphaAnimator animator;
    // The deleted component and the null come before kept, so the walk has to get past both to
    // reach it.
    animator.add(gone.get());
    animator.add(nullptr);
    animator.add(&kept);

    gone.reset();
    animator.fade(true);
    animator.timerCallback();
    EXPECT_NEAR(kept.getAlpha(), 0.5f, alphaResolution);
}

TEST(ComponentAlphaAnimator, DurationAndIntervalGiveAFiniteStep)
{
    struct Case
    {
        int duration, interval;
        float step;
        // The interval expected after it has been raised to at least 1 ms.
        int interval_;
    };
    // The step is 1 divided by the whole ticks that fit, at least one: 100 / 40 gives 2 ticks and
    // 0.5, 30 / 40 gives 0, raised to 1 tick. An interval of 0 becomes 1 ms, so 100 ms take 100
    // steps of 0.01.
    const Case cases[] = {
        {200, 40, 0.2f, 40},  // five ticks
        {100, 40, 0.5f, 40},  // the whole number of ticks that fit
        {40, 40, 1.0f, 40},   // one tick
        {30, 40, 1.0f, 40},   // shorter than a tick: one tick, not an infinite step
        {0, 40, 1.0f, 40},    //
        {-50, 40, 1.0f, 40},  // never a negative step
        {100, 0, 0.01f, 1},   // no interval: 1 ms ticks, not a division by zero
        {100, -20, 0.01f, 1}, //
        {0, 0, 1.0f, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.duration) + " ms in " + juce::String(c.interval) + " ms ticks");
        utility::ComponentAlphaAnimator animator(c.duration, c.interval);
        EXPECT_FLOAT_EQ(animator.getAlphaStep(), c.step);
        EXPECT_EQ(animator.getInterval(), c.interval_);

        juce::Component probe;
        animator.add(&probe);
        animator.fade(true);
        const auto alphas = tickUntilStopped(animator, probe);
        // back() relies on the fade having run for at least one tick.
        EXPECT_FLOAT_EQ(alphas.back(), 1.0f) << "the fade ends";
    }
}

} // namespace

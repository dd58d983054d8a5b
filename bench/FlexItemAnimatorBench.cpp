#include <benchmark/benchmark.h>

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/AnimationClock.h"
#include "utility/FlexItemAnimator.h"

// One 20 ms step of a flex-item animation in a row of 18 strip-sized components: the
// item's new width and the box laid out again, as while a strip opens its input controls.
static void BM_FlexItemAnimationStep(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    utility::AnimationClock::ManualTime clock;
    utility::FlexItemAnimator animator;
    utility::FlexBoxAnimated box;
    std::array<juce::Component, 18> strips;

    box.flexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    for (auto& strip : strips)
        box.flexBox.items.add(juce::FlexItem(strip).withWidth(80.0f).withHeight(600.0f));
    box.layOut({0, 0, 1800, 600});

    bool opening = true;
    for (auto _ : state)
    {
        if (!animator.isAnimating())
        {
            animator.animateFlexItem(&box, 4, opening ? 160.0f : 80.0f, 600.0f, 260, 0.0, 0.0);
            opening = !opening;
        }
        clock.advance(20);
        animator.timerCallback();
    }
    animator.cancelAllAnimations(false);
}
BENCHMARK(BM_FlexItemAnimationStep);

/*
 * Tests a sequencer that starts component animations after individual delays. animate() handles
 * the first time window at once, and the tests call timerCallback() by hand for each later one.
 * The movement itself is done by the desktop's shared animator, which the tests query to see what
 * has started. Completion means that the sequence has no more tasks to start, not that the
 * components have arrived.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "utility/ComponentAnimatorExtended.h"

namespace
{

/** Components and their final rectangles for one sequence, stepped by hand at 40 ms. */
struct Sequence : public ::testing::Test
{
    static constexpr int step = 40;

    Sequence()
    {
        for (auto& c : components)
        {
            c = std::make_unique<juce::Component>();
            // Differs from all the final bounds, so every started task has a distance to move.
            c->setBounds(0, 0, 10, 10);
        }
    }

    // The shared animator outlives the fixture, so its animations are cancelled while the
    // components still exist. Passing false leaves the components where they are.
    ~Sequence() override { desktopAnimator().cancelAllAnimations(false); }

    static juce::ComponentAnimator& desktopAnimator() { return juce::Desktop::getInstance().getAnimator(); }

    utility::ComponentAnimationTask task(int index, int delayMs, float finalAlpha = 1.0f)
    {
        // The task refers to the entry in finalBounds instead of holding its own rectangle: a
        // change to the array reaches a task that has not started yet.
        return {components[static_cast<size_t>(index)].get(),
                false,
                finalBounds[static_cast<size_t>(index)],
                finalAlpha,
                delayMs,
                200,
                0.0,
                0.0};
    }

    // The tests here run no message loop, so the shared animator doesn't advance by itself and a
    // started component keeps counting as animating.
    bool started(int index) const
    {
        return desktopAnimator().isAnimating(components[static_cast<size_t>(index)].get());
    }

    std::array<std::unique_ptr<juce::Component>, 4> components;
    std::array<juce::Rectangle<int>, 4> finalBounds{
        {{100, 0, 20, 20}, {0, 100, 20, 20}, {50, 50, 30, 30}, {5, 5, 40, 40}}};
    // Declared after the components and their bounds, so it is destroyed before them.
    utility::ComponentAnimatorExtended sequencer{step};
    int completions = 0;
};

TEST_F(Sequence, StartsEachTaskInTheStepWhoseWindowHoldsItsDelay)
{
    // Delays 0 and 30 fall into the first window and start inside animate(), 40 opens the second
    // window, and 100 lies in the third.
    std::vector<utility::ComponentAnimationTask> tasks{task(0, 0), task(1, 30), task(2, 40), task(3, 100)};
    sequencer.setCompletionCallback([this] { ++completions; });

    struct Expected
    {
        int atMs;
        std::array<bool, 4> started;
        int completions;
        bool timerRunning;
    };
    // Windows of 40 ms from 0: 0-39, 40-79, 80-119.
    const Expected table[] = {
        {0, {true, true, false, false}, 0, true},
        {40, {true, true, true, false}, 0, true},
        {80, {true, true, true, true}, 1, false},
    };

    sequencer.animate(&tasks);
    for (size_t i = 0; i < std::size(table); ++i)
    {
        // The first row describes the state right after animate(), before any tick.
        if (i > 0)
            sequencer.timerCallback();
        SCOPED_TRACE(table[i].atMs);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(started(t), table[i].started[static_cast<size_t>(t)]) << "task " << t;
        // The count rises in the step that starts the last task, while that task's component is
        // still moving.
        EXPECT_EQ(completions, table[i].completions);
        EXPECT_EQ(sequencer.isTimerRunning(), table[i].timerRunning);
    }
}

TEST_F(Sequence, EdgeCasesOfTheFirstStep)
{
    struct Case
    {
        const char* name;
        std::vector<int> delays;
        std::vector<bool> startedAtOnce;
        int completionsAtOnce;
    };
    // A negative delay lies before the first window and no later window reaches it. It does not
    // hold up completion either, so that case completes at once.
    const Case cases[] = {
        {"empty list", {}, {}, 1},
        {"all delays below the step", {0, 10, 39}, {true, true, true}, 1},
        {"negative delay is never started", {-1, 0}, {false, true}, 1},
        {"delay equal to the step waits a step", {0, 40}, {true, false}, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cases reuse the same components; an animation left from the case before would make
        // started() true for a task that has not begun.
        desktopAnimator().cancelAllAnimations(false);
        completions = 0;
        sequencer.setCompletionCallback([this] { ++completions; });

        std::vector<utility::ComponentAnimationTask> tasks;
        for (size_t i = 0; i < c.delays.size(); ++i)
            tasks.push_back(task(static_cast<int>(i), c.delays[i]));

        sequencer.animate(&tasks);
        for (size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_EQ(started(static_cast<int>(i)), c.startedAtOnce[i]) << "task " << i;
        EXPECT_EQ(completions, c.completionsAtOnce);
        // The timer is needed only while a task is still waiting for its window.
        EXPECT_EQ(sequencer.isTimerRunning(), c.completionsAtOnce == 0);
        sequencer.stop();
    }
}

TEST_F(Sequence, ReadsTheFinalBoundsWhenTheTaskStarts)
{
    std::vector<utility::ComponentAnimationTask> tasks{task(0, 0), task(1, 40)};
    sequencer.animate(&tasks);

    finalBounds[1] = {7, 8, 9, 10}; // the caller's layout moves the target before the task starts
    sequencer.timerCallback();

    // The destination comes from the changed entry, so the bounds were read at the tick and not
    // when animate() was called.
    EXPECT_EQ(desktopAnimator().getComponentDestination(components[1].get()),
              juce::Rectangle<int>(7, 8, 9, 10));
}

TEST_F(Sequence, NewSequenceAndStopSnapTheRunningOneToItsEnd)
{
    std::vector<utility::ComponentAnimationTask> first{task(0, 0, 0.25f), task(1, 40, 0.75f)};
    std::vector<utility::ComponentAnimationTask> second{task(2, 0)};

    sequencer.setCompletionCallback([this] { ++completions; });
    sequencer.animate(&first);
    // first still has its 40 ms task waiting, so it is cut off without completing. second has a
    // single task at 0 ms and completes inside this call.
    sequencer.animate(&second);

    // Component 0 was moving: it jumps to its end; component 1 never started but
    // takes its final alpha all the same.
    EXPECT_EQ(components[0]->getBounds(), finalBounds[0]);
    EXPECT_NEAR(components[0]->getAlpha(), 0.25f, 1.0f / 255.0f);
    EXPECT_NEAR(components[1]->getAlpha(), 0.75f, 1.0f / 255.0f);
    // Its task never started, so the position stays as the constructor set it, although the alpha
    // has changed.
    EXPECT_EQ(components[1]->getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    EXPECT_TRUE(started(2));
    EXPECT_EQ(completions, 1); // the second sequence only

    // The 80 ms task keeps this sequence unfinished, so stop() interrupts it while the timer is
    // running.
    std::vector<utility::ComponentAnimationTask> third{task(3, 0, 0.5f), task(1, 80)};
    sequencer.animate(&third);
    sequencer.stop();
    EXPECT_EQ(components[3]->getBounds(), finalBounds[3]);
    EXPECT_NEAR(components[3]->getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_FALSE(sequencer.isTimerRunning());
    EXPECT_EQ(completions, 1) << "stop() never completes";
}

TEST_F(Sequence, ComponentDeletedMidSequenceIsSkipped)
{
    std::vector<utility::ComponentAnimationTask> tasks{task(0, 0), task(1, 40, 0.5f), task(2, 80, 0.5f)};
    sequencer.setCompletionCallback([this] { ++completions; });
    sequencer.animate(&tasks);

    components[1].reset(); // deleted before its start
    sequencer.timerCallback();
    components[0].reset(); // deleted while the shared animator moves it
    sequencer.timerCallback();

    // Neither deletion stops the sequence: the task at 80 ms starts in its own window, and
    // completion is counted once.
    EXPECT_TRUE(started(2));
    EXPECT_EQ(completions, 1);

    // stop() and the next animate() touch the old list's components again.
    sequencer.stop();
    std::vector<utility::ComponentAnimationTask> next{task(3, 0)};
    sequencer.animate(&next);
    // Component 2 was still moving, so it was brought to its final alpha although the two before
    // it in the list are gone.
    EXPECT_NEAR(components[2]->getAlpha(), 0.5f, 1.0f / 255.0f);
    EXPECT_TRUE(started(3));
}

TEST_F(Sequence, CompletionMayStartTheNextSequence)
{
    std::vector<utility::ComponentAnimationTask> first{task(0, 0)};
    std::vector<utility::ComponentAnimationTask> second{task(1, 0), task(2, 40)};
    sequencer.setCompletionCallback(
        [&]
        {
            // The second sequence calls this same callback when it completes. Without the check it
            // would start itself again each time.
            if (++completions == 1)
                sequencer.animate(&second);
        });

    // With only a 0 ms task, first completes inside this call, so the animate() for second runs
    // nested in it.
    sequencer.animate(&first);
    EXPECT_TRUE(started(1));
    EXPECT_FALSE(started(2));
    // The outer animate() must not stop the timer that the nested call started, or the task at 40
    // ms would never begin.
    EXPECT_TRUE(sequencer.isTimerRunning());

    sequencer.timerCallback(); // the second sequence's window 40-79
    EXPECT_TRUE(started(2));
    EXPECT_EQ(completions, 2);
}

} // namespace

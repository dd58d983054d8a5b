/*
 * Exercises the animator that changes the width and height of flex items over time and lays out
 * their box as it goes. Time comes from a manual clock and steps come from calling the timer
 * callback directly, so the size at a given moment can be worked out in advance. Change messages
 * arrive asynchronously and are counted after running the message loop. The tests name an item by
 * its box and index, and read results from the flex item as well as from the component it lays
 * out.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "support/MessageLoop.h"
#include "utility/AnimationClock.h"
#include "utility/EasingFunctions.h"
#include "utility/FlexItemAnimator.h"

namespace
{

/** Counts the animator's change messages; drain() delivers those already sent. */
struct ChangeCounter : public juce::ChangeListener
{
    // JUCE merges change messages sent before the first of them is delivered, so this counts
    // deliveries and not how often the animator sent one.
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }

    // Posts a marker behind the messages already queued and runs the loop until the marker
    // executes. The lambda writes to a local by reference, so it must have run before this
    // function returns. Resetting the count makes the next call report new messages alone.
    int drain()
    {
        bool delivered = false;
        juce::MessageManager::callAsync([&delivered] { delivered = true; });
        zeltest::runMessageLoopUntil([&delivered] { return delivered; });
        const auto seen = count;
        count = 0;
        return seen;
    }

    int count = 0;
};

/** A row of three 100 x 20 components laid out by an animated flex box. */
struct Row
{
    Row()
    {
        box->flexBox.flexDirection = juce::FlexBox::Direction::row;
        box->flexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
        box->flexBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;
        for (auto& c : components)
        {
            auto item = juce::FlexItem(c).withWidth(100.0f).withHeight(20.0f);
            // An item that may shrink would get narrower in a tight row, and its component would
            // no longer match the item's width.
            item.flexShrink = 0.0f;
            box->flexBox.items.add(item);
        }
        // This layout also supplies the bounds for later ones, since the calls to the animator
        // pass none.
        box->layOut({0, 0, 1000, 100});
    }

    juce::FlexItem& item(int index) { return box->flexBox.items.getReference(index); }

    std::array<juce::Component, 3> components;
    // Held by pointer so that a test can delete the box while its components live on. Declared
    // after the components that its items refer to, so it is destroyed before them.
    std::unique_ptr<utility::FlexBoxAnimated> box = std::make_unique<utility::FlexBoxAnimated>();
};

struct FlexItemAnimation : public ::testing::Test
{
    FlexItemAnimation() { animator.addChangeListener(&changes); }
    // The counter is destroyed before the animator, so it must leave the listener list while both
    // still exist.
    ~FlexItemAnimation() override { animator.removeChangeListener(&changes); }

    // The clock moves first, since the callback works out progress from the time it finds.
    void stepAfter(int ms)
    {
        clock.advance(ms);
        animator.timerCallback();
    }

    // Declared first, so it exists before the animator is constructed and outlives it.
    utility::AnimationClock::ManualTime clock;
    utility::FlexItemAnimator animator;
    ChangeCounter changes;
    Row row;
};

TEST_F(FlexItemAnimation, SlowAtBothEndsWithSpeedsZero)
{
    animator.animateFlexItem(row.box.get(), 1, 200.0f, 40.0f, 200, 0.0, 0.0);
    EXPECT_TRUE(animator.isTimerRunning());
    // Draining here keeps the start message from merging with the one sent at the end.
    EXPECT_EQ(changes.drain(), 1) << "a new task";

    // distance = 2p^2 up to the middle, 1 - 2(1 - p)^2 after it.
    struct Step
    {
        int afterMs;
        float width, height;
        bool animating;
    };
    // At 50 of 200 ms p is 0.25 and the distance 2 x 0.0625 = 0.125, so the width is 100 + 12.5
    // and the height 20 + 2.5. At 150 ms the distance is 1 - 2 x 0.0625 = 0.875, which gives 187.5
    // and 37.5.
    const Step steps[] = {
        {50, 112.5f, 22.5f, true},
        {50, 150.0f, 30.0f, true},
        {50, 187.5f, 37.5f, true},
        {50, 200.0f, 40.0f, false},
    };
    for (const auto& s : steps)
    {
        stepAfter(s.afterMs);
        EXPECT_NEAR(row.item(1).width, s.width, 1e-3);
        EXPECT_NEAR(row.item(1).height, s.height, 1e-3);
        EXPECT_EQ(animator.isAnimating(row.box.get(), 1), s.animating);
        // Component bounds are whole pixels while the item keeps fractions such as 112.5, hence
        // the tolerance of one pixel.
        EXPECT_NEAR(row.components[1].getWidth(), row.item(1).width, 1.0) << "laid out every step";
    }
    // Item 0 is still 100 wide and item 1 has grown to 200.
    EXPECT_EQ(row.components[2].getX(), 300) << "the next item follows";
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_EQ(changes.drain(), 1) << "the task ended";
}

TEST_F(FlexItemAnimation, ShortDurationsSnapAtTheFirstStep)
{
    // Negative and zero durations must behave like 1 ms: a step without elapsed time leaves the
    // task running, and the first millisecond lands on the target.
    for (int duration : {-5, 0, 1})
    {
        SCOPED_TRACE(duration);
        animator.animateFlexItem(row.box.get(), 0, 150.0f, 30.0f, duration, 0.0, 0.0);
        stepAfter(0);
        EXPECT_TRUE(animator.isAnimating(row.box.get(), 0)) << "no time passed yet";
        stepAfter(1);
        EXPECT_EQ(row.item(0).width, 150.0f);
        EXPECT_EQ(row.item(0).height, 30.0f);
        EXPECT_FALSE(animator.isAnimating());
        // Back to the starting width, so that the next duration has a distance to cover.
        row.item(0).width = 100.0f;
    }
}

TEST_F(FlexItemAnimation, RetargetingRestartsFromThePresentSizeWithoutAMessage)
{
    animator.animateFlexItem(row.box.get(), 0, 200.0f, 20.0f, 200, 0.0, 0.0);
    stepAfter(100);
    ASSERT_NEAR(row.item(0).width, 150.0f, 1e-3);
    // Discards the message for the new task, so that the zero below speaks for the retargeting
    // alone.
    changes.drain();

    animator.animateFlexItem(row.box.get(), 0, 300.0f, 20.0f, 100, 0.0, 0.0);
    EXPECT_EQ(changes.drain(), 0);
    EXPECT_EQ(animator.getFlexItemTargetWidth(row.box.get(), 0), 300.0f);
    stepAfter(50);
    // Half of the new 100 ms covers half the way from 150 to 300. A restart from the original
    // width of 100 would give 200 here.
    EXPECT_NEAR(row.item(0).width, 225.0f, 1e-3);
}

TEST_F(FlexItemAnimation, ImmediateSettersRefuseAnAnimatingOrUnknownItem)
{
    // The three numbers are the minimum, the size and the maximum, in that order.
    EXPECT_TRUE(animator.setFlexItemHeights(row.box.get(), 1, 0, 120, 120));
    EXPECT_EQ(row.item(1).minHeight, 0.0f);
    EXPECT_EQ(row.item(1).height, 120.0f);
    EXPECT_EQ(row.item(1).maxHeight, 120.0f);
    EXPECT_EQ(row.components[1].getHeight(), 120) << "laid out in the last bounds";

    EXPECT_TRUE(animator.setFlexItemWidths(row.box.get(), 2, 10, 50, 60));
    EXPECT_EQ(row.item(2).minWidth, 10.0f);
    EXPECT_EQ(row.item(2).width, 50.0f);
    EXPECT_EQ(row.item(2).maxWidth, 60.0f);

    animator.animateFlexItem(row.box.get(), 1, 100.0f, 40.0f, 200, 0.0, 0.0);
    EXPECT_FALSE(animator.setFlexItemHeights(row.box.get(), 1, 0, 10, 10));
    EXPECT_FALSE(animator.setFlexItemWidths(row.box.get(), 1, 0, 10, 10));
    // No step has run since the animation began, so the 120 set earlier shows that the refused
    // call changed nothing.
    EXPECT_EQ(row.item(1).height, 120.0f);
    EXPECT_TRUE(animator.setFlexItemHeights(row.box.get(), 0, 0, 10, 10)) << "only that item is refused";

    // The indices just outside the three items: the setters report failure, and an animation
    // request leaves no task behind.
    for (int index : {-1, 3})
    {
        EXPECT_FALSE(animator.setFlexItemHeights(row.box.get(), index, 0, 10, 10));
        EXPECT_FALSE(animator.setFlexItemWidths(row.box.get(), index, 0, 10, 10));
        animator.animateFlexItem(row.box.get(), index, 10.0f, 10.0f, 100, 0.0, 0.0);
        EXPECT_FALSE(animator.isAnimating(row.box.get(), index));
    }
}

TEST_F(FlexItemAnimation, TargetsReadMinusOneWithoutATask)
{
    // The present size does not stand in for a target: item 0 is 100 wide, yet the answer is -1
    // until a task exists.
    EXPECT_EQ(animator.getFlexItemTargetWidth(row.box.get(), 0), -1.0f);
    EXPECT_EQ(animator.getFlexItemTargetHeight(row.box.get(), 0), -1.0f);
    animator.animateFlexItem(row.box.get(), 0, 10.0f, 5.0f, 100, 0.0, 0.0);
    EXPECT_EQ(animator.getFlexItemTargetWidth(row.box.get(), 0), 10.0f);
    EXPECT_EQ(animator.getFlexItemTargetHeight(row.box.get(), 0), 5.0f);
}

TEST_F(FlexItemAnimation, CancellingLeavesOrFinishesTheSizes)
{
    animator.animateFlexItem(row.box.get(), 0, 200.0f, 20.0f, 200, 0.0, 0.0);
    animator.animateFlexItem(row.box.get(), 1, 200.0f, 20.0f, 200, 0.0, 0.0);
    animator.animateFlexItem(row.box.get(), 2, 200.0f, 20.0f, 200, 0.0, 0.0);
    stepAfter(100);
    changes.drain();

    // With true the item jumps to its target; with false, as further down, it keeps the size it
    // had reached.
    animator.cancelAnimation(row.box.get(), 0, true);
    EXPECT_EQ(row.item(0).width, 200.0f);
    EXPECT_EQ(changes.drain(), 1);
    animator.cancelAnimation(row.box.get(), 0, true);
    EXPECT_EQ(changes.drain(), 0) << "nothing left to cancel";

    animator.cancelAllAnimations(false);
    EXPECT_NEAR(row.item(1).width, 150.0f, 1e-3) << "left half-way";
    EXPECT_NEAR(row.item(2).width, 150.0f, 1e-3);
    EXPECT_FALSE(animator.isAnimating());
    // Two tasks ended in that call, yet the listener hears one message.
    EXPECT_EQ(changes.drain(), 1);

    // Item 1 starts from the 150 it was left at. No step follows, so the component's width of 100
    // shows that finishing an animation also lays out the box.
    animator.animateFlexItem(row.box.get(), 1, 100.0f, 20.0f, 200, 0.0, 0.0);
    animator.cancelAllAnimations(true);
    EXPECT_EQ(row.item(1).width, 100.0f);
    EXPECT_EQ(row.components[1].getWidth(), 100);
}

TEST_F(FlexItemAnimation, BoxDeletedOrItemRemovedMidAnimationEndsTheTask)
{
    Row other;
    animator.animateFlexItem(row.box.get(), 2, 200.0f, 20.0f, 200, 0.0, 0.0);
    animator.animateFlexItem(other.box.get(), 2, 200.0f, 20.0f, 200, 0.0, 0.0);
    stepAfter(50);
    changes.drain();

    row.box.reset();
    other.box->flexBox.items.remove(0); // the animated item moves out of reach at index 2
    // Taken after the removal and before the step. Laying out the two remaining items would move
    // this component 100 px to the left, so unchanged bounds prove that no layout ran.
    const auto boundsBefore = other.components[2].getBounds();

    stepAfter(50);
    EXPECT_FALSE(animator.isAnimating());
    EXPECT_FALSE(animator.isTimerRunning());
    EXPECT_EQ(other.components[2].getBounds(), boundsBefore) << "the box is not laid out";
    // The test leaves open how many messages two ending tasks bring.
    EXPECT_GE(changes.drain(), 1);
}

// The index alone does not identify a task: both boxes animate item 1, with their own targets and
// durations.
TEST_F(FlexItemAnimation, TwoBoxesAnimateTheSameIndexApart)
{
    Row other;
    animator.animateFlexItem(row.box.get(), 1, 200.0f, 20.0f, 200, 0.0, 0.0);
    animator.animateFlexItem(other.box.get(), 1, 50.0f, 20.0f, 100, 0.0, 0.0);
    EXPECT_EQ(animator.getFlexItemTargetWidth(row.box.get(), 1), 200.0f);
    EXPECT_EQ(animator.getFlexItemTargetWidth(other.box.get(), 1), 50.0f);

    // 100 ms is half of the first animation, giving 150, and the whole of the second, which ends
    // at 50.
    stepAfter(100);
    EXPECT_NEAR(row.item(1).width, 150.0f, 1e-3);
    EXPECT_EQ(other.item(1).width, 50.0f);
    EXPECT_TRUE(animator.isAnimating(row.box.get(), 1));
    EXPECT_FALSE(animator.isAnimating(other.box.get(), 1));

    animator.cancelAnimation(row.box.get(), 1, false);
    EXPECT_FALSE(animator.isAnimating());
}

TEST_F(FlexItemAnimation, EasingFunctionReplacesTheSpeedProfile)
{
    animator.animateFlexItem(row.box.get(), 0, 200.0f, 20.0f, 200, &utility::doublePrecision::easeInQuad);
    stepAfter(100);
    // The square of 0.5 is 0.25, a quarter of the way from 100 to 200. The profile with speeds of
    // zero would give 150 at this point.
    EXPECT_NEAR(row.item(0).width, 125.0f, 1e-3);
}

// A step lays out the box, the layout calls resized() on the component, and that calls back into
// the animator before the step has returned. Both tasks must be gone afterwards.
TEST_F(FlexItemAnimation, LayoutThatCancelsDuringAStepIsSafe)
{
    // A component whose resize cancels every animation, as a view might.
    struct Cancelling : public juce::Component
    {
        void resized() override
        {
            if (animator != nullptr)
                animator->cancelAllAnimations(false);
        }
        utility::FlexItemAnimator* animator = nullptr;
    } cancelling;
    cancelling.animator = &animator;
    // The item now lays out this component in place of the row's own first one, so its growth
    // triggers the cancelling.
    row.item(0).associatedComponent = &cancelling;

    animator.animateFlexItem(row.box.get(), 0, 200.0f, 20.0f, 200, 0.0, 0.0);
    // A second task, so that the cancelling also hits one other than that of the resized item.
    animator.animateFlexItem(row.box.get(), 1, 200.0f, 20.0f, 200, 0.0, 0.0);
    stepAfter(50);
    EXPECT_FALSE(animator.isAnimating());
}

TEST(FlexItemAnimatorInstance, OneSharedInstanceBesidesOwnOnes)
{
    auto* shared = utility::FlexItemAnimator::getInstance();
    EXPECT_EQ(shared, utility::FlexItemAnimator::getInstance());

    utility::FlexItemAnimator own;
    EXPECT_NE(&own, shared);
}

} // namespace

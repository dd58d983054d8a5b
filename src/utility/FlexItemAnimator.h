#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/FlexBoxAnimated.h"

namespace utility
{

/** Animates the width and height of flex items towards targets, with the speed
    profile of the framework's component animator (or an easing function), laying
    the item's box out again in its last bounds after every step.

    The views share one instance, getInstance(), created on first use and deleted at
    shutdown; a component that needs its own (one destroyed with it) constructs one.
    One task per (box, item index); a box is held by weak reference, so a box deleted
    or an item removed while animating ends its task at the next step untouched.
    A change message goes out when a task is created or ends.

    Time comes from AnimationClock; the 20 ms timer runs only while tasks exist.
    Message thread only. */
class FlexItemAnimator : public juce::ChangeBroadcaster, public juce::Timer
{
public:
    using EasingFunction = double (*)(double);

    FlexItemAnimator() = default;
    ~FlexItemAnimator() override;

    /** The process-wide animator, created on first use (and again after deletion). */
    static FlexItemAnimator* getInstance();

    /** Starts the item's animation, or retargets it from the item's present size. */
    void animateFlexItem(FlexBoxAnimated* box, int index, float targetWidth, float targetHeight,
                         int durationMs, double startSpeed, double endSpeed);
    void animateFlexItem(FlexBoxAnimated* box, int index, float targetWidth, float targetHeight,
                         int durationMs, EasingFunction easing);

    void cancelAnimation(FlexBoxAnimated* box, int index, bool moveToFinalSize);
    /** Cancels the animations of every item of one box; other views' animations go on. */
    void cancelAnimations(FlexBoxAnimated* box, bool moveToFinalSize);
    void cancelAllAnimations(bool moveToFinalSize);

    /** The running task's target, or -1 when the item is not animating. */
    float getFlexItemTargetWidth(FlexBoxAnimated* box, int index) const;
    float getFlexItemTargetHeight(FlexBoxAnimated* box, int index) const;

    bool isAnimating(FlexBoxAnimated* box, int index) const;
    bool isAnimating() const noexcept { return !tasks.isEmpty(); }

    /** Sets the item's limits and size and lays the box out; false, changing nothing,
        for an index out of range or an item that is animating. */
    bool setFlexItemHeights(FlexBoxAnimated* box, int index, int minimum, int height, int maximum);
    bool setFlexItemWidths(FlexBoxAnimated* box, int index, int minimum, int width, int maximum);

    /** One step; the timer calls it, and tests may too. */
    void timerCallback() override;

    class AnimationTask
    {
    public:
        AnimationTask(FlexBoxAnimated* box, int index);

        void reset(float targetWidth, float targetHeight, int durationMs);
        void setSpeeds(double startSpeed, double endSpeed);
        void setEasing(EasingFunction function);

        /** Advances by the time given; false once the task is over. */
        bool useTimeslice(int elapsedMs);

        /** Sets the item to the targets and lays the box out, if both still exist. */
        void moveToFinalSize();

        juce::FlexItem* getItem() const;
        bool isFor(const FlexBoxAnimated* otherBox, int otherIndex) const
        {
            return box.get() == otherBox && itemIndex == otherIndex;
        }

        float getTargetWidth() const noexcept { return targetWidth; }
        float getTargetHeight() const noexcept { return targetHeight; }

    private:
        double distanceAt(double progress) const;

        int itemIndex;
        juce::WeakReference<FlexBoxAnimated> box;
        float targetWidth = 0.0f, targetHeight = 0.0f;
        int elapsed = 0, total = 1;
        double startSpeed = 0.0, midSpeed = 2.0, endSpeed = 0.0;
        double lastProgress = 0.0;
        EasingFunction easing = nullptr;
        double currentHeight = 0.0, currentWidth = 0.0;
        bool changing = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE(AnimationTask)
        JUCE_DECLARE_NON_COPYABLE(AnimationTask)
    };

    AnimationTask* findTaskFor(const FlexBoxAnimated* box, int index) const;

private:
    AnimationTask* startTask(FlexBoxAnimated* box, int index, float targetWidth, float targetHeight,
                             int durationMs);
    bool isKnownItem(const FlexBoxAnimated* box, int index) const;

    juce::OwnedArray<AnimationTask> tasks;
    juce::uint32 lastTime = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FlexItemAnimator)
    JUCE_DECLARE_NON_COPYABLE(FlexItemAnimator)
};

} // namespace utility

/*
 * Moves flex items step by step from their present size to a target size, driven by one timer. A
 * request finds or creates the task for its box and index, resets it and gives it a speed profile;
 * timerCallback then hands the elapsed time to the tasks, each of which resizes its item and lays
 * its box out again. Layouts can run component code that cancels tasks, starts new ones or deletes
 * the animator, so tasks and the animator are held by weak reference across them. Finished tasks
 * are removed, and the timer stops when none are left.
 */
#include "utility/FlexItemAnimator.h"

#include <cmath>

#include "utility/AnimationClock.h"

namespace utility
{

namespace
{
// Only how often steps happen: progress comes from measured time, so a late tick gives a bigger
// step, not a longer animation.
constexpr int stepIntervalMs = 20;

/** Owns the shared animator, so that the framework deletes it at shutdown while
    components that own an animator of their own keep theirs out of that. */
struct SharedFlexItemAnimator : public juce::DeletedAtShutdown
{
    // Without this the singleton pointer would still refer to the deleted object, and the next
    // getInstance() would return it.
    ~SharedFlexItemAnimator() override { clearSingletonInstance(); }

    FlexItemAnimator animator;

    // The false lets the instance be created again after it was deleted.
    JUCE_DECLARE_SINGLETON(SharedFlexItemAnimator, false)
};

JUCE_IMPLEMENT_SINGLETON(SharedFlexItemAnimator)
} // namespace

//==============================================================================
FlexItemAnimator::AnimationTask::AnimationTask(FlexBoxAnimated* boxToAnimate, int index)
    : itemIndex(index), box(boxToAnimate)
{
}

// The item is looked up anew by index at each use, as the box's array may have moved or shrunk
// since the last step. Null when the box is gone or the index no longer exists.
juce::FlexItem* FlexItemAnimator::AnimationTask::getItem() const
{
    auto* b = box.get();
    if (b == nullptr || !juce::isPositiveAndBelow(itemIndex, b->flexBox.items.size()))
        return nullptr;
    return &b->flexBox.items.getReference(itemIndex);
}

// Restarts the clock and takes the item's present size as the start, so retargeting halfway
// carries on from where the item is. The speed profile is left alone; startTask's callers set it
// straight afterwards.
void FlexItemAnimator::AnimationTask::reset(float newTargetWidth, float newTargetHeight, int durationMs)
{
    elapsed = 0;
    // Keeps the divisor in useTimeslice at 1 or more, also for a zero or negative duration.
    total = durationMs < 2 ? 1 : durationMs;
    lastProgress = 0.0;
    targetWidth = newTargetWidth;
    targetHeight = newTargetHeight;

    if (auto* item = getItem())
    {
        currentWidth = item->width;
        currentHeight = item->height;
        // When the item already has its target size, the next step ends the task instead of
        // running out the duration.
        changing = targetWidth != item->width || targetHeight != item->height;
    }
}

// Scales the speeds so that distanceAt reaches 1 at progress 1, given speeds that are not
// negative. The distance covered is (start + 2 * mid + end) / 4: for speeds 0 and 0, k is 2 and (0
// + 4 + 0) / 4 is 1. Clearing the easing makes these speeds take effect.
void FlexItemAnimator::AnimationTask::setSpeeds(double newStartSpeed, double newEndSpeed)
{
    const auto k = 4.0 / (newStartSpeed + newEndSpeed + 2.0);
    startSpeed = juce::jmax(0.0, newStartSpeed * k);
    midSpeed = k;
    endSpeed = juce::jmax(0.0, newEndSpeed * k);
    easing = nullptr;
}

void FlexItemAnimator::AnimationTask::setEasing(EasingFunction function)
{
    easing = function;
}

double FlexItemAnimator::AnimationTask::distanceAt(double progress) const
{
    if (easing != nullptr)
        return easing(progress);
    if (progress < 0.5)
        return progress * (startSpeed + progress * (midSpeed - startSpeed));
    progress -= 0.5;
    return 0.5 * (startSpeed + 0.5 * (midSpeed - startSpeed)) +
           progress * (midSpeed + progress * (endSpeed - midSpeed));
}

bool FlexItemAnimator::AnimationTask::useTimeslice(int elapsedMs)
{
    elapsed += elapsedMs;

    auto* b = box.get();
    if (b == nullptr)
        return false;

    // A progress of 1 or more, or a negative one, skips the step and goes to the final size.
    const auto progress = elapsed / static_cast<double>(total);
    if (getItem() != nullptr && progress >= 0.0 && progress < 1.0)
    {
        const auto distance = distanceAt(progress);
        // Share of the remaining way, not of the whole. From 0 to 100 with distances 0.125 and
        // then 0.5, the steps are 0.125 and 0.375 / 0.875, giving 12.5 and then 12.5 + 87.5 *
        // 0.4286 = 50.
        const auto delta = (distance - lastProgress) / (1.0 - lastProgress);
        lastProgress = distance;

        // A curve that touched 1 exactly leaves no finite step: end there.
        if (delta < 1.0 && std::isfinite(delta) && changing)
        {
            // Kept as doubles in the task, so rounding to the item's float does not add up over
            // the steps.
            currentHeight += (targetHeight - currentHeight) * delta;
            currentWidth += (targetWidth - currentWidth) * delta;

            auto* item = getItem();
            bool resized = false;
            if (currentWidth != static_cast<double>(targetWidth))
            {
                item->width = static_cast<float>(currentWidth);
                resized = true;
            }
            if (currentHeight != static_cast<double>(targetHeight))
            {
                item->height = static_cast<float>(currentHeight);
                resized = true;
            }
            if (resized)
            {
                b->layOutAgain(); // last: the layout may end this task
                return true;
            }
        }
    }

    // Does nothing if the item has gone. The layout in it may delete this task, so no member is
    // touched afterwards.
    moveToFinalSize();
    return false;
}

void FlexItemAnimator::AnimationTask::moveToFinalSize()
{
    if (auto* item = getItem())
    {
        item->width = targetWidth;
        item->height = targetHeight;
        box->layOutAgain();
    }
}

//==============================================================================
FlexItemAnimator::~FlexItemAnimator()
{
    stopTimer();
}

FlexItemAnimator* FlexItemAnimator::getInstance()
{
    return &SharedFlexItemAnimator::getInstance()->animator;
}

bool FlexItemAnimator::isKnownItem(const FlexBoxAnimated* box, int index) const
{
    return box != nullptr && juce::isPositiveAndBelow(index, box->flexBox.items.size());
}

// At most one task exists per box and index, since startTask looks here before it adds one.
FlexItemAnimator::AnimationTask* FlexItemAnimator::findTaskFor(const FlexBoxAnimated* box, int index) const
{
    for (int i = tasks.size(); --i >= 0;)
        if (tasks.getUnchecked(i)->isFor(box, index))
            return tasks.getUnchecked(i);
    return nullptr;
}

FlexItemAnimator::AnimationTask* FlexItemAnimator::startTask(FlexBoxAnimated* box, int index,
                                                             float targetWidth, float targetHeight,
                                                             int durationMs)
{
    auto* task = findTaskFor(box, index);
    if (task == nullptr)
    {
        task = tasks.add(new AnimationTask(box, index));
        // Sent for a new task only; retargeting a running one is silent.
        sendChangeMessage();
    }

    task->reset(targetWidth, targetHeight, durationMs);

    if (!isTimerRunning())
    {
        // Set only when the timer starts. Resetting it while other tasks run would lose the time
        // they have coming since the last tick.
        lastTime = AnimationClock::getMillisecondCounter();
        startTimer(stepIntervalMs);
    }
    return task;
}

void FlexItemAnimator::animateFlexItem(FlexBoxAnimated* box, int index, float targetWidth, float targetHeight,
                                       int durationMs, double startSpeed, double endSpeed)
{
    if (isKnownItem(box, index))
        startTask(box, index, targetWidth, targetHeight, durationMs)->setSpeeds(startSpeed, endSpeed);
}

void FlexItemAnimator::animateFlexItem(FlexBoxAnimated* box, int index, float targetWidth, float targetHeight,
                                       int durationMs, EasingFunction easing)
{
    jassert(easing != nullptr);
    if (!isKnownItem(box, index))
        return;

    auto* task = startTask(box, index, targetWidth, targetHeight, durationMs);
    if (easing != nullptr)
        task->setEasing(easing);
    else
        task->setSpeeds(0.0, 0.0);
}

// Sends no message when there was nothing to cancel. Otherwise the task is looked at again after
// the final layout, which may already have removed it.
void FlexItemAnimator::cancelAnimation(FlexBoxAnimated* box, int index, bool moveToFinalSize)
{
    const juce::WeakReference<AnimationTask> task = findTaskFor(box, index);
    if (task == nullptr)
        return;

    const juce::WeakReference<FlexItemAnimator> self(this);
    if (moveToFinalSize)
        task->moveToFinalSize(); // a layout may call back into this animator

    if (self == nullptr)
        return;
    if (task != nullptr)
        tasks.removeObject(task.get());
    sendChangeMessage();
}

// The box must not be null. Going by the present item count, it leaves out a task whose item was
// removed; that one ends at its next step.
void FlexItemAnimator::cancelAnimations(FlexBoxAnimated* box, bool moveToFinalSize)
{
    for (int i = 0; i < box->flexBox.items.size(); ++i)
        cancelAnimation(box, i, moveToFinalSize);
}

void FlexItemAnimator::cancelAllAnimations(bool moveToFinalSize)
{
    if (tasks.isEmpty())
        return;

    if (moveToFinalSize)
    {
        const juce::WeakReference<FlexItemAnimator> self(this);
        juce::Array<juce::WeakReference<AnimationTask>> newestFirst;
        for (int i = tasks.size(); --i >= 0;)
            newestFirst.add(tasks.getUnchecked(i));

        for (auto& task : newestFirst)
        {
            if (task != nullptr)
                task->moveToFinalSize();
            if (self == nullptr)
                return;
        }
    }

    // Also drops tasks that the final layouts above have just started.
    tasks.clear();
    sendChangeMessage();
}

float FlexItemAnimator::getFlexItemTargetWidth(FlexBoxAnimated* box, int index) const
{
    auto* task = findTaskFor(box, index);
    return task != nullptr ? task->getTargetWidth() : -1.0f;
}

float FlexItemAnimator::getFlexItemTargetHeight(FlexBoxAnimated* box, int index) const
{
    auto* task = findTaskFor(box, index);
    return task != nullptr ? task->getTargetHeight() : -1.0f;
}

bool FlexItemAnimator::isAnimating(FlexBoxAnimated* box, int index) const
{
    return findTaskFor(box, index) != nullptr;
}

bool FlexItemAnimator::setFlexItemHeights(FlexBoxAnimated* box, int index, int minimum, int height,
                                          int maximum)
{
    // Refused while animating because the task's next step would overwrite the size from its own
    // running values. A task covers both dimensions, so animating the width blocks a height change
    // too.
    if (!isKnownItem(box, index) || isAnimating(box, index))
        return false;

    auto& item = box->flexBox.items.getReference(index);
    item.minHeight = static_cast<float>(minimum);
    item.height = static_cast<float>(height);
    item.maxHeight = static_cast<float>(maximum);
    box->layOutAgain();
    return true;
}

bool FlexItemAnimator::setFlexItemWidths(FlexBoxAnimated* box, int index, int minimum, int width, int maximum)
{
    if (!isKnownItem(box, index) || isAnimating(box, index))
        return false;

    auto& item = box->flexBox.items.getReference(index);
    item.minWidth = static_cast<float>(minimum);
    item.width = static_cast<float>(width);
    item.maxWidth = static_cast<float>(maximum);
    box->layOutAgain();
    return true;
}

void FlexItemAnimator::timerCallback()
{
    const auto now = AnimationClock::getMillisecondCounter();
    // A first call without a started timer counts as no time passed, not as the whole clock value.
    if (lastTime == 0 || lastTime == now)
        lastTime = now;
    // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 10 is 16 ms.
    const auto elapsed = static_cast<int>(now - lastTime);

    // Layouts call into components, which may cancel or start animations, or
    // delete this animator: walk a weak copy of the list.
    const juce::WeakReference<FlexItemAnimator> self(this);
    juce::Array<juce::WeakReference<AnimationTask>> running;
    for (auto* task : tasks)
        running.add(task);

    // Tasks started by a layout in this loop are not in the copy, so their first step comes with
    // the next tick.
    for (auto& task : running)
    {
        if (task == nullptr)
            continue;

        const auto goesOn = task->useTimeslice(elapsed);
        if (self == nullptr)
            return;

        if (!goesOn && task != nullptr)
        {
            tasks.removeObject(task.get());
            sendChangeMessage();
        }
    }

    lastTime = now;
    if (tasks.isEmpty())
        stopTimer();
}

} // namespace utility

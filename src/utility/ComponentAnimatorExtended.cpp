/*
 * Plays a task list in consecutive time windows of one step each. animate() settles the old list,
 * takes weak references to the new components and runs the first step itself; timerCallback() then
 * starts the tasks that fall due. Time is counted in steps, not measured, so a late tick delays
 * the remaining tasks but skips none.
 */
#include "utility/ComponentAnimatorExtended.h"

namespace utility
{

ComponentAnimatorExtended::ComponentAnimatorExtended(int stepMs)
    : animator(&juce::Desktop::getInstance().getAnimator()), step(stepMs)
{
}

ComponentAnimatorExtended::~ComponentAnimatorExtended()
{
    stopTimer();
}

void ComponentAnimatorExtended::animate(std::vector<ComponentAnimationTask>* tasks)
{
    stopTimer();
    // Must come before taskList changes: it reads the old list, which therefore has to be alive
    // still.
    setFinalAlphas();
    animator->cancelAllAnimations(true);

    taskList = tasks;
    elapsed = 0;
    components.clear();
    if (taskList != nullptr)
        for (const auto& task : *taskList)
            components.emplace_back(task.component);

    // The first step stops the timer again when it leaves no task to come.
    startTimer(step);
    timerCallback();
}

void ComponentAnimatorExtended::stop()
{
    stopTimer();
    setFinalAlphas();
    animator->cancelAllAnimations(true);
}

void ComponentAnimatorExtended::setCompletionCallback(std::function<void()> callback)
{
    completion = std::move(callback);
}

void ComponentAnimatorExtended::timerCallback()
{
    const auto windowStart = elapsed;
    const auto windowEnd = elapsed + step;
    bool hasTasksToCome = false;

    for (size_t i = 0; taskList != nullptr && i < taskList->size() && i < components.size(); ++i)
    {
        const auto& task = (*taskList)[i];
        // Windows include their start but not their end. With a step of 40, a delay of 40 waits in
        // window 0 to 40 and starts in window 40 to 80.
        if (task.delayMs >= windowEnd)
            hasTasksToCome = true;
        else if (task.delayMs >= windowStart)
            if (auto* component = components[i].getComponent())
                animator->animateComponent(component, task.finalBounds.get(), task.finalAlpha,
                                           task.durationMs, task.useProxy, task.startSpeed, task.endSpeed);
    }

    // Advanced before the completion function runs, which may start a new sequence.
    elapsed = windowEnd;

    if (!hasTasksToCome)
    {
        // Stopped before the callback, so a timer that the callback starts through animate() keeps
        // running. A null or empty list gets here in its first step, inside animate().
        stopTimer();
        if (completion)
        {
            auto callback = completion; // it may replace itself or delete this object
            callback();
        }
    }
}

void ComponentAnimatorExtended::setFinalAlphas()
{
    if (taskList == nullptr)
        return;
    for (size_t i = 0; i < taskList->size() && i < components.size(); ++i)
        if (auto* component = components[i].getComponent())
            component->setAlpha((*taskList)[i].finalAlpha);
}

} // namespace utility

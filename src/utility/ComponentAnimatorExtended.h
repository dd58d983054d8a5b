#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/ComponentAnimationTask.h"

namespace utility
{

/** Plays a prepared list of component moves and fades with staggered starts.

    Each step (one timer interval) hands every task whose delay falls in that step's
    window to the desktop's shared juce::ComponentAnimator; the completion function
    runs in the step that starts the last tasks, not when their animations end.

    Only a pointer to the task list is kept: the caller keeps the vector, and every
    rectangle its tasks refer to, alive and in place while it is the current list,
    until the next animate() has replaced it or this object is gone. A component
    deleted meanwhile is skipped. Message thread only. */
class ComponentAnimatorExtended : public juce::Timer
{
public:
    explicit ComponentAnimatorExtended(int stepMs);
    ~ComponentAnimatorExtended() override;

    /** Snaps the previous sequence to its end state and starts this one, running its
        first step at once. */
    void animate(std::vector<ComponentAnimationTask>* tasks);

    /** Ends the sequence at once, snapping it to its end state; the completion
        function is not called. */
    void stop();

    void setCompletionCallback(std::function<void()> callback);

    /** One step; the timer calls it, and tests may too. */
    void timerCallback() override;

private:
    void setFinalAlphas();

    juce::ComponentAnimator* animator;
    int step;
    int elapsed = 0;
    std::vector<ComponentAnimationTask>* taskList = nullptr;
    // Taken at animate(), one per task: the tasks hold raw pointers that may dangle.
    std::vector<juce::Component::SafePointer<juce::Component>> components;
    std::function<void()> completion;

    JUCE_DECLARE_NON_COPYABLE(ComponentAnimatorExtended)
};

} // namespace utility

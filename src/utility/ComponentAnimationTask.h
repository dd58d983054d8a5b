#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

/** One move-and-fade of a staggered view transition, as handed to
    ComponentAnimatorExtended. The final bounds stay the caller's: they are read
    when the task starts, so the caller's layout may still change them until then. */
struct ComponentAnimationTask
{
    juce::Component* component = nullptr;
    bool useProxy = false;
    std::reference_wrapper<const juce::Rectangle<int>> finalBounds;
    float finalAlpha = 1.0f;
    int delayMs = 0; ///< from the start of the sequence
    int durationMs = 0;
    double startSpeed = 0.0;
    double endSpeed = 0.0;
};

} // namespace utility

#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

/** Fades a group of components in or out together, by a fixed alpha step per timer
    tick. Components are held by weak reference: one deleted meanwhile is skipped.
    A fade out never hides the components. Message thread only. */
class ComponentAlphaAnimator : public juce::Timer
{
public:
    /** A step of 0.5 every 40 ms. */
    ComponentAlphaAnimator();

    /** About durationMs from one end to the other, in ticks of intervalMs. An interval
        of 0 or less counts as 1 ms; a duration no longer than the interval fades in
        one tick. */
    ComponentAlphaAnimator(int durationMs, int intervalMs);

    ~ComponentAlphaAnimator() override;

    void add(juce::Component* component);

    /** Starts from 0 (fading in: the components are set to 0 and made visible) or
        from 1 (fading out), whatever state the last fade left. */
    void fade(bool fadeIn);

    float getAlphaStep() const noexcept { return alphaStep; }
    int getInterval() const noexcept { return interval; }

    /** One tick; the timer calls it, and tests may too. */
    void timerCallback() override;

private:
    void setAlphaOfAll(float alpha);

    bool fadingIn = false;
    float alphaStep = 0.5f;
    float currentAlpha = 0.0f;
    int interval = 40;
    std::vector<juce::Component::SafePointer<juce::Component>> components;

    JUCE_DECLARE_NON_COPYABLE(ComponentAlphaAnimator)
};

} // namespace utility

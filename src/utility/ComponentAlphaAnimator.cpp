#include "utility/ComponentAlphaAnimator.h"

namespace utility
{

ComponentAlphaAnimator::ComponentAlphaAnimator() = default;

ComponentAlphaAnimator::ComponentAlphaAnimator(int durationMs, int intervalMs)
    : interval(juce::jmax(1, intervalMs))
{
    // The step is 1 over a whole number of ticks; a duration at or below one tick
    // would divide by zero (or give a negative step), so it fades in a single tick.
    const auto ticks = durationMs / interval;
    alphaStep = ticks >= 1 ? 1.0f / static_cast<float>(ticks) : 1.0f;
}

ComponentAlphaAnimator::~ComponentAlphaAnimator()
{
    stopTimer();
}

void ComponentAlphaAnimator::add(juce::Component* component)
{
    components.emplace_back(component);
}

void ComponentAlphaAnimator::fade(bool fadeIn)
{
    fadingIn = fadeIn;
    currentAlpha = fadeIn ? 0.0f : 1.0f;

    if (fadeIn)
        for (auto& component : components)
            if (component != nullptr)
            {
                component->setAlpha(0.0f);
                component->setVisible(true);
            }

    startTimer(interval);
}

void ComponentAlphaAnimator::timerCallback()
{
    currentAlpha += fadingIn ? alphaStep : -alphaStep;

    if (fadingIn ? currentAlpha > 1.0f : currentAlpha < 0.0f)
        stopTimer();

    setAlphaOfAll(currentAlpha);
}

void ComponentAlphaAnimator::setAlphaOfAll(float alpha)
{
    for (auto& component : components)
        if (component != nullptr)
            component->setAlpha(alpha);
}

} // namespace utility

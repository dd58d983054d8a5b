/*
 * Places strips in a container and slides them through the caller's animator; the container
 * becomes a strip's parent but not its owner.
 */
#include "ui/console/StripMotion.h"

void StripMotion::showAt(juce::Component& container, juce::Component* strip, int x)
{
    if (strip == nullptr)
        return;
    strip->setTopLeftPosition(x, 0);
    container.addAndMakeVisible(*strip);
}

void StripMotion::showBehind(juce::Component& container, juce::Component* strip)
{
    if (strip == nullptr)
        return;
    strip->setTopLeftPosition(0, 0);
    // addChildComponent() leaves visibility as it is, so a hidden strip is sent to the back before
    // it first appears.
    container.addChildComponent(*strip);
    strip->toBack();
    strip->setVisible(true);
}

void StripMotion::slide(juce::ComponentAnimator& animator, juce::Component* strip, int dx, int durationMs)
{
    if (strip == nullptr)
        return;
    const auto from = animator.getComponentDestination(strip);
    animator.animateComponent(strip, from.translated(dx, 0), 1.0f, durationMs, false, 0.0, 0.0);
}

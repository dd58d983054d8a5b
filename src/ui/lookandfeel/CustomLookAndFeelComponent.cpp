/*
 * Hands the look-up to CustomLookAndFeel::of on each call, so callers must be ready for null.
 */
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

CustomLookAndFeelComponent::CustomLookAndFeelComponent(const juce::String& componentName)
    : juce::Component(componentName)
{
}

CustomLookAndFeel* CustomLookAndFeelComponent::getCustomLookAndFeel() const
{
    return CustomLookAndFeel::of(*this);
}

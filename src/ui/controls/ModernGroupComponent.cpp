#include "ui/controls/ModernGroupComponent.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernGroupComponent::ModernGroupComponent(bool filled, const juce::String& name, const juce::String& text)
    : juce::GroupComponent(name, text), fill(filled)
{
}

void ModernGroupComponent::paint(juce::Graphics& g)
{
    // The caption is read at each paint, so a later setText shows.
    if (auto* lnf = CustomLookAndFeel::of(*this))
        lnf->drawModernGroupComponentOutline(fill, g, getWidth(), getHeight(), getText(),
                                             juce::Justification(juce::Justification::left), *this);
}

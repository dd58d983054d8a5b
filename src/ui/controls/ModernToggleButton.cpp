/*
 * Leaves the painting of the toggle to the look-and-feel found for it, passing the stored body
 * colour and the hover state.
 */
#include "ui/controls/ModernToggleButton.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernToggleButton::ModernToggleButton(juce::Colour bodyColour, const juce::String& name)
    : juce::ToggleButton(name), colour(bodyColour)
{
}

void ModernToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    if (auto* lnf = CustomLookAndFeel::of(*this))
        lnf->drawModernToggleButton(g, *this, colour, highlighted);
}

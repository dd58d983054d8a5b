/*
 * Finds the program's own look-and-feel behind a component, swaps the default one, and handles
 * colour ids that may not be registered.
 */
#include "ui/lookandfeel/CustomLookAndFeel.h"

CustomLookAndFeel* CustomLookAndFeel::of(const juce::Component& component)
{
    // Casting a pointer gives null on a mismatch; casting the reference would throw.
    return dynamic_cast<CustomLookAndFeel*>(&component.getLookAndFeel());
}

void CustomLookAndFeel::installAsDefault(juce::LookAndFeel* lookAndFeel)
{
    juce::Desktop::getInstance().setDefaultLookAndFeel(lookAndFeel);
    juce::Typeface::clearTypefaceCache();
}

juce::Colour CustomLookAndFeel::findOwnColour(const juce::Component& component, int colourId,
                                              juce::Colour fallback)
{
    const bool known =
        component.isColourSpecified(colourId) || component.getLookAndFeel().isColourSpecified(colourId);
    return known ? component.findColour(colourId) : fallback;
}

void CustomLookAndFeel::setApplicationColourId(int colourId, juce::Colour colour)
{
    // The first registration wins; replacing a colour takes setColour itself.
    if (!isColourSpecified(colourId))
        setColour(colourId, colour);
}

/*
 * Searches a small constant table from the front for a colour id, and offers the result as the
 * fallback when a component supplies no colour.
 */
#include "ui/lookandfeel/ZelPalette.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

juce::Colour ZelPalette::colourFor(int colourId)
{
    for (const auto& entry : entries)
        if (entry.colourId == colourId)
            return juce::Colour(entry.argb);
    return juce::Colours::transparentBlack;
}

juce::Colour ZelPalette::find(const juce::Component& component, int colourId)
{
    return CustomLookAndFeel::findOwnColour(component, colourId, colourFor(colourId));
}

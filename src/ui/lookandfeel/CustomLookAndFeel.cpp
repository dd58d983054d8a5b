#include "ui/lookandfeel/CustomLookAndFeel.h"

CustomLookAndFeel* CustomLookAndFeel::of(const juce::Component& component)
{
    return dynamic_cast<CustomLookAndFeel*>(&component.getLookAndFeel());
}

void CustomLookAndFeel::installAsDefault(juce::LookAndFeel* lookAndFeel)
{
    juce::Desktop::getInstance().setDefaultLookAndFeel(lookAndFeel);
    juce::Typeface::clearTypefaceCache();
}

void CustomLookAndFeel::setApplicationColourId(int colourId, juce::Colour colour)
{
    if (!isColourSpecified(colourId))
        setColour(colourId, colour);
}

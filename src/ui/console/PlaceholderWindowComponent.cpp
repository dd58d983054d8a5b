/*
 * Fills a panel of the given size with dark grey and draws the title in bold white along its top,
 * with an ellipsis when it is too long.
 */
#include "ui/console/PlaceholderWindowComponent.h"

PlaceholderWindowComponent::PlaceholderWindowComponent(const juce::String& title_, int width, int height)
    : title(title_)
{
    setSize(width, height);
}

void PlaceholderWindowComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff3a3a3a));
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(24.0f, juce::Font::bold));
    g.drawText(title, getLocalBounds().reduced(24).removeFromTop(36), juce::Justification::centredLeft, true);
}

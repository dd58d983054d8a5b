/*
 * Draws a thin horizontal line with a button centred over it and keeps the button's accessible
 * texts in step with the pair's mode. The two descriptions are built once from the constructor's
 * name; a mode update picks one of them and rebuilds the title. Colours are copied into the
 * button, so they are fetched again whenever the look-and-feel or the parent chain changes.
 */
#include "ui/controls/ModernLinkButton.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernLinkButton::ModernLinkButton(const juce::String& name)
    : juce::Component("Modern Link Button"),
      button("Link Button", juce::Colours::transparentBlack, juce::Colours::transparentBlack,
             juce::Colours::transparentBlack, 0, false),
      monoDescription("Mono Button. " + name +
                      " are in mono mode. Toggle this button to join them in stereo mode."),
      stereoDescription("Stereo Button. " + name +
                        " are in stereo mode. Toggle this button to split them in mono mode.")
{
    button.setClickingTogglesState(false);
    button.setTitle(name + " link");
    applyColours();
    addAndMakeVisible(button);
}

ModernLinkButton::~ModernLinkButton() = default;

void ModernLinkButton::applyColours()
{
    // The own ids exist only under the zel and modern styles; elsewhere the button stays clear.
    if (CustomLookAndFeel::of(*this) == nullptr)
        return;
    const auto panel = findColour(CustomColourIds::panelBackgroundColourId);
    // Off and on get the same fill, so the toggle state does not show in the button's background
    // colour.
    button.setColour(juce::TextButton::buttonColourId, panel);
    button.setColour(juce::TextButton::buttonOnColourId, panel);
    button.setColour(juce::TextButton::textColourOnId, findColour(CustomColourIds::secondaryTextColourId));
}

void ModernLinkButton::updateButtonTitleAndDesription(const linkButtonMode& mode, juce::String firstName,
                                                      juce::String secondName)
{
    // Only the texts change here; the button's toggle state is left as it is.
    switch (mode)
    {
    case mono:
        button.setTitle(firstName + " + " + secondName + " link");
        button.setDescription(monoDescription);
        break;
    case stereo:
        button.setTitle(firstName + " link");
        button.setDescription(stereoDescription);
        break;
    }
}

void ModernLinkButton::paint(juce::Graphics& g)
{
    if (CustomLookAndFeel::of(*this) == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    g.setColour(findColour(CustomColourIds::dividerColourId));
    // Integer division insets the line by a twelfth at each end: a width of 100 gives 8 to 92.
    // Children paint later, so the button lies over the middle.
    g.drawLine(static_cast<float>(w / 12), static_cast<float>(h / 2), static_cast<float>(w - w / 12),
               static_cast<float>(h / 2), 1.0f);
}

void ModernLinkButton::resized()
{
    // A width of 100 gives round(28.57) = 29 pixels, placed at x 35.
    const int width = juce::roundToInt(getWidth() / 3.5);
    button.setBounds((getWidth() - width) / 2, 0, width, getHeight());
}

void ModernLinkButton::lookAndFeelChanged()
{
    applyColours();
}

void ModernLinkButton::parentHierarchyChanged()
{
    applyColours();
}

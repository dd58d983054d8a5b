/*
 * Shows a title, a message and a progress bar, with a Cancel button that only notifies the
 * listeners. Progress has no setter here: the bar is tied to a variable of the caller, who changes
 * that directly. The bar is visible only while the panel has a parent component, so adding the
 * panel to its host is what brings the bar to life.
 */
#include "ui/dialogues/ModernGenericProgressComponent.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

// The bar receives the progress variable by reference and reads it while running, so the variable
// must outlive this panel.
ModernGenericProgressComponent::ModernGenericProgressComponent(const juce::String& title,
                                                               const juce::String& text, double& progress)
    : titleLabel("Title Label"), bodyLabel("Body Labnel"), progressBar(progress),
      cancelButton("Cancel Button", 0, true)
{
    auto bodyFont = juce::Font().withPointHeight(12.0f);
    bodyFont.setExtraKerningFactor(0.1f);

    titleLabel.setText(title, juce::dontSendNotification);
    // Derived from the body font, so the title shares its extra kerning and differs only in size.
    titleLabel.setFont(bodyFont.withPointHeight(15.0f));
    titleLabel.setJustificationType(juce::Justification::centred);

    bodyLabel.setText(text, juce::dontSendNotification);
    bodyLabel.setFont(bodyFont);
    bodyLabel.setJustificationType(juce::Justification::topLeft);

    progressBar.setName("Progress Bar");
    progressBar.setPercentageDisplay(false);

    // Translated once, at construction; without a matching translation JUCE gives back the text
    // itself.
    cancelButton.setButtonText(TRANS("Cancel"));
    cancelButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(bodyLabel);
    addAndMakeVisible(progressBar);
    addAndMakeVisible(cancelButton);

    setSize(panelWidth, panelHeight);
}

ModernGenericProgressComponent::~ModernGenericProgressComponent()
{
    cancelButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

void ModernGenericProgressComponent::setProgressBarPercentageDisplay(bool shouldDisplay)
{
    progressBar.setPercentageDisplay(shouldDisplay);
}

void ModernGenericProgressComponent::setProgressBarText(const juce::String& textToDisplay)
{
    // A JUCE progress bar stops showing its percentage when it is given a text, so of this call
    // and setProgressBarPercentageDisplay(true) the later one decides what is seen.
    progressBar.setTextToDisplay(textToDisplay);
}

void ModernGenericProgressComponent::setCancelButtonVisibility(bool shouldBeVisible)
{
    cancelButton.setVisible(shouldBeVisible);
}

void ModernGenericProgressComponent::addListener(GenericProgressInterfaceListener* listener)
{
    listeners.add(listener);
}

void ModernGenericProgressComponent::removeListener(GenericProgressInterfaceListener* listener)
{
    listeners.remove(listener);
}

void ModernGenericProgressComponent::paint(juce::Graphics& g)
{
    // Looked up once per process, at the first paint of any progress panel.
    static const juce::Colour background =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId);
    g.fillAll(background);
}

void ModernGenericProgressComponent::resized()
{
    // Counting down from the 20 pixel margin, the title takes y 20 to 60, the body 80 to 120 and
    // the bar 140 to 172. Both are centred, so the 302 pixel bar sits 9 pixels inside the 320
    // pixel text on each side.
    auto area = getLocalBounds().reduced(30, 20);
    titleLabel.setBounds(area.removeFromTop(40));
    // The whole 50 pixel row is cut off the bottom although the button uses only its right 120
    // pixels, which keeps the remaining area clear of it.
    cancelButton.setBounds(area.removeFromBottom(50).removeFromRight(120));

    area.removeFromTop(20);
    bodyLabel.setBounds(area.removeFromTop(40).withSizeKeepingCentre(320, 40));
    area.removeFromTop(20);
    progressBar.setBounds(area.removeFromTop(32).withSizeKeepingCentre(302, 32));
}

// JUCE calls this when the panel or one of its ancestors gets or loses a parent, so removing the
// panel hides the bar again and adding it back shows it.
void ModernGenericProgressComponent::parentHierarchyChanged()
{
    // A hidden bar stops its timer.
    progressBar.setVisible(getParentComponent() != nullptr);
}

void ModernGenericProgressComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &cancelButton)
        return;

    // A listener may end the box, or free this panel with it.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](GenericProgressInterfaceListener& l) { l.cancelClicked(); });
}

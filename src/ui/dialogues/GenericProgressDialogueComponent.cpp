/*
 * Passes a click on Cancel to the registered listeners and leaves closing to them; the panel ends
 * nothing itself. The bar is bound at construction to the caller's double and polls it on its own
 * timer, so progress needs no setter here. That timer follows the bar's visibility, which
 * parentHierarchyChanged() ties to having a parent.
 */
#include "ui/dialogues/GenericProgressDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/lookandfeel/ClassicArtwork.h"

GenericProgressDialogueComponent::GenericProgressDialogueComponent(const juce::String& title,
                                                                   const juce::String& text, double& progress)
    : background(ClassicArtwork::get("GenericProgressDialogue_png")), titleLabel("Title Label"),
      bodyLabel("Body Label"), progressBar(progress), cancelButton("Cancel Button")
{
    ClassicDialoguePanel::setUpLabel(titleLabel, title, 15.0f, juce::Justification::centred);
    ClassicDialoguePanel::setUpLabel(bodyLabel, text, 14.0f, juce::Justification::topLeft);

    progressBar.setName("Progress Bar");
    // JUCE bars show a percentage unless told otherwise; here it appears only after
    // setProgressBarPercentageDisplay(true).
    progressBar.setPercentageDisplay(false);

    cancelButton.setButtonText(TRANS("Cancel"));
    cancelButton.addListener(this);

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(bodyLabel);
    addAndMakeVisible(progressBar);
    addAndMakeVisible(cancelButton);

    // Sizing calls resized() at once, which places the children.
    setSize(panelWidth, panelHeight);
}

GenericProgressDialogueComponent::~GenericProgressDialogueComponent()
{
    cancelButton.removeListener(this);
}

void GenericProgressDialogueComponent::setProgressBarPercentageDisplay(bool shouldDisplay)
{
    progressBar.setPercentageDisplay(shouldDisplay);
}

void GenericProgressDialogueComponent::setProgressBarText(const juce::String& textToDisplay)
{
    // JUCE turns the percentage off when it is given a text, so between this and
    // setProgressBarPercentageDisplay(true) the later call decides what the bar shows.
    progressBar.setTextToDisplay(textToDisplay);
}

void GenericProgressDialogueComponent::setCancelButtonVisibility(bool shouldBeVisible)
{
    cancelButton.setVisible(shouldBeVisible);
}

void GenericProgressDialogueComponent::addListener(GenericProgressInterfaceListener* listener)
{
    listeners.add(listener);
}

void GenericProgressDialogueComponent::removeListener(GenericProgressInterfaceListener* listener)
{
    listeners.remove(listener);
}

void GenericProgressDialogueComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

void GenericProgressDialogueComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    titleLabel.setBounds(8, 8, 384, 40);
    bodyLabel.setBounds(40, 88, 320, 40);
    // Centres the 302 pixel bar: at width 400 it runs from 200 - 151 = 49 to 351.
    progressBar.setBounds(w / 2 - 151, 149, 302, 32);
    // At height 300 the button runs from 216 to 276.
    cancelButton.setBounds(43, h - 84, 120, 60);
}

void GenericProgressDialogueComponent::parentHierarchyChanged()
{
    // A hidden bar stops its timer.
    progressBar.setVisible(getParentComponent() != nullptr);
}

void GenericProgressDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button != &cancelButton)
        return;

    // A listener may end the box, or free this panel with it.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](GenericProgressInterfaceListener& l) { l.cancelClicked(); });
}

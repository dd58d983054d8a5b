/*
 * Shows a title and body over the background picture and reports its two buttons to the panel's
 * listeners. The panel neither stores an answer nor closes itself: GenericDialogueWindow listens
 * to it and ends the window with the matching result.
 */
#include "ui/dialogues/GenericDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/lookandfeel/ClassicArtwork.h"

GenericDialogueComponent::GenericDialogueComponent(const juce::String& title, const juce::String& text)
    : titleLabel("Title Label"), cancelButton("Cancel Button"), okButton("Ok Button"),
      bodyLabel("Body Label"), background(ClassicArtwork::get("genericDialogue_png"))
{
    ClassicDialoguePanel::setUpLabel(titleLabel, title, 15.0f, juce::Justification::centred);
    ClassicDialoguePanel::setUpLabel(bodyLabel, text, 14.0f, juce::Justification::topLeft);

    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(static_cast<juce::Button::Listener*>(this));
    // The picture button shows only its pictures; the text is for screen readers.
    okButton.setButtonText("Save");
    okButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(okButton);
    addAndMakeVisible(bodyLabel);

    // Sizing runs resized(), so it follows the adding of the children.
    setSize(panelWidth, panelHeight);
}

GenericDialogueComponent::~GenericDialogueComponent()
{
    cancelButton.removeListener(static_cast<juce::Button::Listener*>(this));
    okButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

void GenericDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void GenericDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

// Cancel shows unless this is called with false; GenericDialogueWindow passes its own flag for
// each panel it builds. OK does not move when Cancel is hidden.
void GenericDialogueComponent::setCancelButtonVisibility(bool shouldBeVisible)
{
    cancelButton.setVisible(shouldBeVisible);
}

void GenericDialogueComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

void GenericDialogueComponent::resized()
{
    // Only the buttons follow the height: at 300 they start at 216 and end at 276, below the body,
    // which ends at 200.
    const int h = getHeight();
    titleLabel.setBounds(8, 8, 384, 40);
    cancelButton.setBounds(43, h - 84, 120, 60);
    okButton.setBounds(237, h - 84, 120, 60);
    bodyLabel.setBounds(40, 88, 320, 112);
}

void GenericDialogueComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers)
{
    if (button != &okButton)
        return;

    // A listener may end the box, or free this panel with it.
    juce::Component::BailOutChecker checker(this);
    // The keys travel with the click because GenericDialogueWindow records them before it ends the
    // window.
    listeners.callChecked(checker, [&modifiers](Listener& l) { l.okClicked(modifiers); });
}

void GenericDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button != &cancelButton)
        return;

    // Cancelling ends the window too, so the walk needs the same guard as for OK.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.cancelClicked(); });
}

#include "ui/dialogues/GenericDialogueComponent.h"

#include "ui/lookandfeel/ClassicArtwork.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

namespace
{

// The classic face is a single bold face; a font built on it keeps it under any look-and-feel.
void setUpClassicLabel(juce::Label& label, const juce::String& text, float height,
                       juce::Justification justification)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(juce::Font(ClassicTypefaces::getZurich()).withHeight(height));
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}

} // namespace

GenericDialogueComponent::GenericDialogueComponent(const juce::String& title, const juce::String& text)
    : titleLabel("Title Label"), cancelButton("Cancel Button"), okButton("Ok Button"),
      bodyLabel("Body Label"), background(ClassicArtwork::get("genericDialogue_png"))
{
    setUpClassicLabel(titleLabel, title, 15.0f, juce::Justification::centred);
    setUpClassicLabel(bodyLabel, text, 14.0f, juce::Justification::topLeft);

    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(static_cast<juce::Button::Listener*>(this));
    // The picture button shows only its pictures; the text is for screen readers.
    okButton.setButtonText("Save");
    okButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(okButton);
    addAndMakeVisible(bodyLabel);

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

void GenericDialogueComponent::setCancelButtonVisibility(bool shouldBeVisible)
{
    cancelButton.setVisible(shouldBeVisible);
}

void GenericDialogueComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
    if (background.isValid())
        g.drawImage(background, 0, 0, panelWidth, panelHeight, 0, 0, background.getWidth(),
                    background.getHeight());
}

void GenericDialogueComponent::resized()
{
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
    listeners.callChecked(checker, [&modifiers](Listener& l) { l.okClicked(modifiers); });
}

void GenericDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button != &cancelButton)
        return;

    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.cancelClicked(); });
}

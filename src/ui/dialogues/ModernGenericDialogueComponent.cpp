/*
 * Lays out a message box with a title, a body text, an optional icon and the Cancel and OK
 * buttons, and reports clicks to its listeners. The texts are fixed at construction; the icon and
 * the visibility of Cancel can be changed later. Setting an icon runs the layout again, because
 * the icon takes its space from the body. The panel does not close itself, so ending the box is
 * left to the listeners.
 */
#include "ui/dialogues/ModernGenericDialogueComponent.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernGenericDialogueComponent::ModernGenericDialogueComponent(const juce::String& title,
                                                               const juce::String& text)
    : titleLabel("Title Label"), cancelButton("Cancel Button", 0, true), okButton("OK Button", 0, true),
      bodyLabel("Body Label")
{
    // The point height replaces the 18 given to the constructor; only the bold style carries over.
    auto titleFont = juce::Font(18.0f, juce::Font::bold).withPointHeight(16.0f);
    titleFont.setExtraKerningFactor(0.1f);
    titleLabel.setText(title, juce::dontSendNotification);
    titleLabel.setFont(titleFont);
    titleLabel.setJustificationType(juce::Justification::centred);
    titleLabel.setEditable(false, false, false);
    // Taking keyboard focus makes the title, and the body below, stops for keyboard users, so the
    // message can be reached as well as the buttons.
    titleLabel.setWantsKeyboardFocus(true);
    titleLabel.setAccessible(true);

    auto bodyFont = juce::Font(15.0f);
    bodyFont.setExtraKerningFactor(0.1f);
    bodyLabel.setText(text, juce::dontSendNotification);
    bodyLabel.setFont(bodyFont);
    bodyLabel.setJustificationType(juce::Justification::centredLeft);
    bodyLabel.setEditable(false, false, false);
    bodyLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    // The modern look-and-feels leave the framework's white editor background.
    bodyLabel.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    bodyLabel.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    bodyLabel.setAccessible(true);
    bodyLabel.setWantsKeyboardFocus(true);

    cancelButton.setButtonText("CANCEL");
    cancelButton.setClickingTogglesState(false);
    cancelButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    okButton.setButtonText("OK");
    okButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    // The focus manager follows the order of the children.
    addAndMakeVisible(titleLabel);
    addAndMakeVisible(bodyLabel);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(okButton);

    setFocusContainerType(juce::Component::FocusContainerType::none);
    // This is the name JUCE reports for the panel itself to accessibility clients, separate from
    // the label that draws the same text.
    setTitle(title);
    // The first layout runs here with no icon yet, so the body gets the full width until setIcon()
    // succeeds.
    setSize(panelWidth, panelHeight);
}

ModernGenericDialogueComponent::~ModernGenericDialogueComponent()
{
    cancelButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
    okButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
}

void ModernGenericDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void ModernGenericDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void ModernGenericDialogueComponent::setCancelButtonVisibility(bool shouldBeVisible)
{
    // The layout does not look at visibility, so OK stays at the right when Cancel is hidden.
    cancelButton.setVisible(shouldBeVisible);
    cancelButton.setAccessible(shouldBeVisible);
}

void ModernGenericDialogueComponent::setIcon(const void* data, unsigned long size)
{
    // Detached before the assignment below destroys the old drawable.
    if (icon != nullptr)
        removeChildComponent(icon.get());

    // JUCE returns null for data it cannot read as an image. The earlier icon is gone by then too,
    // so the panel ends up with none.
    icon = juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
    if (icon != nullptr)
        addAndMakeVisible(*icon);
    // Called directly because the panel's size has not changed and JUCE would not lay it out by
    // itself; the body would otherwise keep the width it had with the previous icon state.
    resized();
}

void ModernGenericDialogueComponent::paint(juce::Graphics& g)
{
    // Looked up once per process, at the first paint of any message panel.
    static const juce::Colour background =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId);
    g.fillAll(background);
}

void ModernGenericDialogueComponent::resized()
{
    // At 455 x 300 the inner area is 395 x 260 from (30, 20): the title takes y 20 to 60, the
    // buttons 230 to 280, and the 40 pixel gap above them leaves the body y 60 to 190. An icon
    // takes 45 pixels plus a gap of 10, so the body then starts at x 85 and is 340 wide.
    auto area = getLocalBounds().reduced(30, 20);
    titleLabel.setBounds(area.removeFromTop(40));

    auto buttonRow = area.removeFromBottom(50);
    cancelButton.setBounds(buttonRow.removeFromLeft(120));
    okButton.setBounds(buttonRow.removeFromRight(120));

    area.removeFromBottom(40);
    if (icon != nullptr)
    {
        // A drawable is scaled by a transform instead of bounds; this placement keeps its
        // proportions and centres it in the strip.
        icon->setTransformToFit(area.removeFromLeft(iconSize).toFloat(), juce::RectanglePlacement::centred);
        area.removeFromLeft(10);
    }
    bodyLabel.setBounds(area);
}

void ModernGenericDialogueComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers)
{
    // A listener may end the box, or free this panel with it.
    juce::Component::BailOutChecker checker(this);
    // OK hands on the modifier keys held during the click, so listeners can vary what it does;
    // Cancel carries none.
    if (button == &okButton)
        listeners.callChecked(checker, [&modifiers](Listener& l) { l.okClicked(modifiers); });
    else if (button == &cancelButton)
        listeners.callChecked(checker, [](Listener& l) { l.cancelClicked(); });
}

/*
 * Lets the user choose a talkback input and a capture device, and reports the input choice and the
 * button clicks to listeners. The owner first clears the channel list, then adds the channels,
 * then selects the current one; these calls do not notify listeners. A user's pick travels the
 * other way: the combo's item id is turned back into a channel and passed on. The panel itself
 * neither stores the channel nor closes the dialogue.
 */
#include "ui/dialogues/ExternalTalkbackDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/lookandfeel/ClassicArtwork.h"
#include "utility/MinimalAudioDeviceSelectorComponent.h"

ExternalTalkbackDialogueComponent::ExternalTalkbackDialogueComponent(
    juce::AudioDeviceManager& inputDeviceManager)
    : titleLabel("Title Label"), sourceLabel("Internal Talkback Label"), sourceCombo("InternalTalkbackCombo"),
      deviceSelector(std::make_unique<utility::MinimalAudioDeviceSelectorComponent>(inputDeviceManager, 0,
                                                                                    256, true, true)),
      exitButton("Exit"), cancelButton("Cancel"),
      background(ClassicArtwork::get("talkbackDialogue_800x736_png"))
{
    ClassicDialoguePanel::setUpLabel(titleLabel, "TALKBACK SETUP", 18.0f, juce::Justification::centred);
    ClassicDialoguePanel::setUpLabel(sourceLabel, "Input Source:", 15.0f, juce::Justification::centredRight);
    // An attached label adds itself to the combo's parent once the combo has one, which is why it
    // is missing from the addAndMakeVisible calls below.
    sourceLabel.attachToComponent(&sourceCombo, true);

    sourceCombo.setEditableText(false);
    sourceCombo.setJustificationType(juce::Justification::centredLeft);
    sourceCombo.setTextWhenNothingSelected({});
    sourceCombo.setTextWhenNoChoicesAvailable(TRANS("(no choices)"));
    sourceCombo.addListener(this);

    // The picture buttons show only their pictures; the texts are for screen readers.
    exitButton.setButtonText("Exit");
    // The panel implements two button listener interfaces, and the cast selects one: Exit arrives
    // in the buttonClicked overload with modifier keys, Cancel in the one without.
    exitButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(static_cast<juce::Button::Listener*>(this));

    deviceSelector->setComboXalignment(120);

    addAndMakeVisible(titleLabel);
    addAndMakeVisible(sourceCombo);
    addAndMakeVisible(*deviceSelector);
    addAndMakeVisible(exitButton);
    addAndMakeVisible(cancelButton);

    // Comes last because setting the size runs resized(), which places the children created and
    // configured above.
    setSize(panelWidth, panelHeight);
}

ExternalTalkbackDialogueComponent::~ExternalTalkbackDialogueComponent()
{
    sourceCombo.removeListener(this);
    exitButton.removeListener(static_cast<ModifierKeyButton::Listener*>(this));
    cancelButton.removeListener(static_cast<juce::Button::Listener*>(this));
}

void ExternalTalkbackDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void ExternalTalkbackDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void ExternalTalkbackDialogueComponent::clearInternalChannelList()
{
    // A change message would come back as the user's pick and be written as the talkback input.
    sourceCombo.clear(juce::dontSendNotification);
    // "None" must be put back after each clear, since setInternalChannelSource(-1) selects it by
    // its id.
    sourceCombo.addItem("None", noneItemId);
    sourceCombo.addSeparator();
}

void ExternalTalkbackDialogueComponent::addInternalChannelSource(const juce::String& name, int channel)
{
    // A combo box reserves id 0 for no selection and id 1 is "None", so channels start at 2:
    // channel 0 becomes id 2 and channel 5 id 7. A channel of -1 would collide with "None" here.
    sourceCombo.addItem(name, channel + 2);
}

void ExternalTalkbackDialogueComponent::addInternalChannelSourceSeperator()
{
    sourceCombo.addSeparator();
}

void ExternalTalkbackDialogueComponent::setInternalChannelSource(int channel)
{
    // The same offset turns -1 into id 1, "None". The list has to be filled first: an id without
    // an item leaves the combo showing no selection.
    sourceCombo.setSelectedId(channel + 2, juce::dontSendNotification);
}

void ExternalTalkbackDialogueComponent::setExternalDeviceControlVisible(bool shouldBeVisible)
{
    deviceSelector->setVisible(shouldBeVisible);
}

juce::Component& ExternalTalkbackDialogueComponent::getDeviceSelector()
{
    return *deviceSelector;
}

void ExternalTalkbackDialogueComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::grey);
    // The whole picture is scaled to the fixed panel size, not to the component's current bounds;
    // without a valid picture the grey fill remains.
    if (background.isValid())
        g.drawImage(background, 0, 0, panelWidth, panelHeight, 0, 0, background.getWidth(),
                    background.getHeight());
}

void ExternalTalkbackDialogueComponent::resized()
{
    // The rows are laid out from the top and the buttons from the bottom, and the device selector
    // takes what is left. At 400 x 368 the title is 48 high, the combo row starts at 70 and is 24
    // high, the buttons start at 276, and the selector gets 106 to 276.
    const int w = getWidth(), h = getHeight();
    const int margin = 12;
    const int titleHeight = juce::jmin(h - margin, 48);
    titleLabel.setBounds(margin, 4, w - 2 * margin, titleHeight);

    const int rowTop = 4 + titleHeight + 18;
    // Shrinks the row when the panel is short and never lets it go negative: a height of 90 leaves
    // 90 - 12 - 70 = 8.
    const int row = juce::jmax(juce::jmin(h - margin - rowTop, 24), 0);
    sourceCombo.setBounds(margin + 120, rowTop, w - 2 * margin - 120, row);
    // After the combo, which places the label it carries by the label's text width.
    sourceLabel.setBounds(margin, rowTop, 120, row);

    // The buttons sit in the background picture's bays, 32 px above the bottom edge.
    const int buttonGap = 32;
    // Buttons are 60 high when there is room, otherwise they take the space between the combo row
    // and the bottom gap, down to 0.
    const int buttonHeight = juce::jmax(juce::jmin(h - buttonGap - (rowTop + row), 60), 0);
    const int buttonTop = h - buttonGap - buttonHeight;
    cancelButton.setBounds(52, buttonTop, 120, buttonHeight);
    exitButton.setBounds(w - 40 - 120 - margin, buttonTop, 120, buttonHeight);

    const int selectorTop = rowTop + row + 12;
    deviceSelector->setBounds(margin, selectorTop, w - 2 * margin, juce::jmax(buttonTop - selectorTop, 0));
}

void ExternalTalkbackDialogueComponent::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo != &sourceCombo)
        return;

    const int itemId = sourceCombo.getSelectedId();
    // Reverses the id offset: id 7 gives channel 5, while id 1 (None) and id 0 (nothing selected)
    // both give -1.
    const int channel = itemId < 2 ? -1 : itemId - 2;
    // Stops the round of calls if a listener deletes this panel.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [channel](Listener& l) { l.internalChannelSourceSelected(channel); });
}

void ExternalTalkbackDialogueComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    // Only Exit is reported from this overload, and it reaches listeners as okClicked; the
    // modifier keys are ignored.
    if (button != &exitButton)
        return;

    // A listener may end the dialogue, or free this panel with it.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.okClicked(); });
}

void ExternalTalkbackDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button != &cancelButton)
        return;

    // Cancel needs the same guard, as its listeners may also delete the panel.
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [](Listener& l) { l.cancelClicked(); });
}

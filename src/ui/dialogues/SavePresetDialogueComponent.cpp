/*
 * Collects a preset name or a destination file and tells its listeners which action was asked for.
 * The callbacks carry no data, so a listener reads the name or the file back from the panel, which
 * therefore has to hold them before it calls. Return takes the same path as a click on Save.
 */
#include "ui/dialogues/SavePresetDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/dialogues/PresetNameEntry.h"
#include "ui/dialogues/SettingsFileChooser.h"
#include "ui/lookandfeel/ClassicArtwork.h"

SavePresetDialogueComponent::SavePresetDialogueComponent()
    : juce::Component("Save Preset Dialogue Component"), browseButton("Browse Button"),
      nameEditor("Name Editor", "Name"), cancelButton("Cancel Button"), saveButton("Large Save Button"),
      background(ClassicArtwork::get("savePreset_800x600_png"))
{
    addAndMakeVisible(browseButton);
    browseButton.setButtonText(TRANS("new button"));
    browseButton.addListener(this);

    addAndMakeVisible(nameEditor);
    PresetNameEntry::setUpEditor(nameEditor, juce::Colours::transparentBlack);
    // Return and Escape go on to the panel and the window: Return saves, Escape closes.
    nameEditor.setEscapeAndReturnKeysConsumed(false);

    addAndMakeVisible(cancelButton);
    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(this);

    addAndMakeVisible(saveButton);
    saveButton.setButtonText("Save");
    saveButton.addListener(this);

    // Comes last because it calls resized, which places the children set up above.
    setSize(panelWidth, panelHeight);
}

SavePresetDialogueComponent::~SavePresetDialogueComponent() = default;

void SavePresetDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void SavePresetDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

template <typename Callback> void SavePresetDialogueComponent::callListeners(Callback&& callback)
{
    // A listener may end the dialogue; should one delete this panel, the walk stops there.
    const juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, std::forward<Callback>(callback));
}

juce::String SavePresetDialogueComponent::getPresetName() const
{
    return nameEditor.getText();
}

void SavePresetDialogueComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

void SavePresetDialogueComponent::resized()
{
    const int h = getHeight();
    browseButton.setBounds(180, 62, 40, 45);
    nameEditor.setBounds(56, 153, 288, 24);
    // The lower buttons hang from the bottom edge: at a height of 300 they run from 216 to 276.
    cancelButton.setBounds(43, h - 84, 120, 60);
    saveButton.setBounds(237, h - 84, 120, 60);
}

void SavePresetDialogueComponent::buttonClicked(juce::Button* button)
{
    // Nothing follows the listener calls in any branch, since a listener may have deleted the
    // panel by then.
    if (button == &browseButton)
        browseForFile();
    else if (button == &saveButton)
        callListeners([](Listener& l) { l.savePresetClicked(); });
    else if (button == &cancelButton)
        callListeners([](Listener& l) { l.cancelClicked(); });
}

bool SavePresetDialogueComponent::keyPressed(const juce::KeyPress& key)
{
    // Matches Return without modifier keys; other keys are left unhandled, which lets Escape
    // travel on to the window.
    if (key != juce::KeyPress::returnKey)
        return false;
    // The click is posted as a message, so the save starts after this key handler has returned.
    saveButton.triggerClick();
    return true;
}

void SavePresetDialogueComponent::browseForFile()
{
    const auto file = quorvel::SettingsFileChooser::get().browseForFileToSave("Save Settings", true);
    if (file == juce::File())
        return;
    // Stored before the listeners are told, because they fetch it with getDestinationFile. An
    // empty choice returns above, keeping any file picked earlier.
    destinationFile = file;
    callListeners([](Listener& l) { l.saveFileClicked(); });
}

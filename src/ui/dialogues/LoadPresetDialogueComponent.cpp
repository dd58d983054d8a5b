/*
 * Turns clicks and double clicks on a fixed-size panel into loadFile, loadPreset and done calls on
 * its listeners. The list model is given the list and this panel, and selected rows are passed to
 * it for loading and deleting. Only Cancel and OK report done(); a double click or a browsed file
 * reports just the load, so closing after those is up to the listener. Calls to listeners go
 * through callListeners().
 */
#include "ui/dialogues/LoadPresetDialogueComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/dialogues/PresetListModel.h"
#include "ui/dialogues/SettingsFileChooser.h"
#include "ui/lookandfeel/ClassicArtwork.h"

LoadPresetDialogueComponent::LoadPresetDialogueComponent(const ProductDefinition& product)
    : juce::Component("Load Preset Dialogue Component"), productDefinition(product),
      browseButton("Browse Button"), cancelButton("Cancel Button"), okButton("Ok Button"),
      presetList("Preset List"), deleteButton("Delete Button"),
      background(ClassicArtwork::get("loadPresetv2_800x1200_png"))
{
    addAndMakeVisible(browseButton);
    browseButton.setButtonText(TRANS("new button"));
    browseButton.addListener(this);

    addAndMakeVisible(cancelButton);
    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(this);

    addAndMakeVisible(okButton);
    okButton.setButtonText("Ok");
    // The panel is a listener of two kinds; the cast picks the one with modifier keys, so OK
    // arrives in the two-argument buttonClicked() and the other buttons in the one-argument
    // version.
    okButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    addAndMakeVisible(presetList);
    presetList.setName("Preset List Component");
    // Built after the list and the product reference, since it is handed both.
    listModel = std::make_unique<PresetListModel>(presetList, *this, productDefinition);

    addAndMakeVisible(deleteButton);
    deleteButton.setButtonText("Delete");
    deleteButton.addListener(this);

    setSize(panelWidth, panelHeight);
}

LoadPresetDialogueComponent::~LoadPresetDialogueComponent()
{
    // The rows outlive the model by a moment; they must not reach it meanwhile.
    presetList.setModel(nullptr);
    listModel.reset();
}

void LoadPresetDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void LoadPresetDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

template <typename Callback> void LoadPresetDialogueComponent::callListeners(Callback&& callback)
{
    // A listener may end the dialogue; should one delete this panel, the walk stops there.
    const juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, std::forward<Callback>(callback));
}

void LoadPresetDialogueComponent::presetDoubleClicked(const juce::String& name)
{
    callListeners([&name](Listener& l) { l.loadPreset(name); });
}

void LoadPresetDialogueComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

void LoadPresetDialogueComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    browseButton.setBounds(180, 62, 40, 45);
    cancelButton.setBounds(43, h - 84, 120, 60);
    okButton.setBounds(237, h - 84, 120, 60);
    presetList.setBounds(50, 152, 300, 328);
    // At width 400 the button covers 180 to 220, in the gap between Cancel, which ends at 163, and
    // OK, which starts at 237.
    deleteButton.setBounds(w / 2 - 20, h - 72, 40, 40);
}

void LoadPresetDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button == &browseButton)
        browseForFile();
    else if (button == &cancelButton)
        callListeners([](Listener& l) { l.done(); });
    else if (button == &deleteButton)
        deleteSelectedPresets();
}

void LoadPresetDialogueComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &okButton)
        return;

    // The load may reach a listener that frees this panel; the pointer then turns null and done()
    // is not sent from a deleted object.
    const juce::Component::SafePointer<LoadPresetDialogueComponent> safeThis(this);
    // Only a single selected row is loaded. With none or several selected, OK loads nothing and
    // still reports done().
    if (presetList.getNumSelectedRows() == 1)
        listModel->loadPreset(presetList.getSelectedRow());
    if (safeThis != nullptr)
        callListeners([](Listener& l) { l.done(); });
}

void LoadPresetDialogueComponent::browseForFile()
{
    const auto file = quorvel::SettingsFileChooser::get().browseForFileToOpen("Load Settings");
    // An empty File means that nothing was picked, so the listeners are not called.
    if (file == juce::File())
        return;
    callListeners([&file](Listener& l) { l.loadFile(file); });
}

void LoadPresetDialogueComponent::deleteSelectedPresets()
{
    // getSelectedRows() returns a copy of the selection, so changes to the list during deletion do
    // not alter the set of rows being worked through.
    listModel->deletePresets(presetList.getSelectedRows());
}

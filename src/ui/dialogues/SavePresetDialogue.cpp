/*
 * Connects the classic save panel to SaveRestore: it runs the panel modally, receives its clicks
 * as a listener and ends the window once a save has worked or the user cancels. A failed save or a
 * refused name only shows a message, leaving the panel up for another try. Message boxes run
 * inside the modal run, so abandon or the destructor can take effect while a handler is still
 * waiting for an answer.
 */
#include "ui/dialogues/SavePresetDialogue.h"

#include "app/ShellDialogues.h"
#include "model/SaveRestore.h"
#include "ui/console/WindowContent.h"
#include "ui/dialogues/DialoguePanelWindow.h"
#include "ui/dialogues/PresetNameEntry.h"

SavePresetDialogue::SavePresetDialogue(QuorvelInterface* quorvelInterfaceToUse,
                                       WindowContent* windowContentToUse, const ProductDefinition& product)
    : quorvelInterface(quorvelInterfaceToUse), windowContent(windowContentToUse), productDefinition(product)
{
}

SavePresetDialogue::~SavePresetDialogue()
{
    // Has to come before the reset, since the window to end is identified by the panel.
    endDialogue(1);
    panel.reset();
}

int SavePresetDialogue::showModalDialogue(juce::Component* componentToCentreAround)
{
    panel = std::make_unique<SavePresetDialogueComponent>();
    panel->addListener(this);

    juce::DialogWindow::LaunchOptions options;
    DialoguePanelWindow::setUpOptions(options, *panel, componentToCentreAround);
    // Resizable, as the framework has it by default.
    options.runModal();
    // The result given to endDialogue is not passed on to the caller.
    return 0;
}

bool SavePresetDialogue::isAcceptableName(const juce::String& name)
{
    // The comparison is exact, so "name" in lower case is accepted.
    return !PresetNameEntry::isBlank(name) && name != "Name";
}

void SavePresetDialogue::abandon()
{
    // The flag stays set for good, so a handler still waiting on a message box, or a click that
    // arrives later, stops before it saves.
    abandoned = true;
    quorvelInterface = nullptr;
    windowContent = nullptr;
    endDialogue(0);
}

void SavePresetDialogue::savePresetClicked()
{
    if (panel == nullptr || abandoned)
        return;

    const auto name = panel->getPresetName();
    if (!isAcceptableName(name))
    {
        showMessage("Warning // Invalid name", "Please specify a preset name");
        return;
    }

    SaveRestore saveRestore(quorvelInterface, windowContent, productDefinition);
    if (saveRestore.presetExists(name))
    {
        const quorvel::ShellDialogues::Box box{
            "Warning // Preset file already exists", "Preset already exists.\nDo you want to replace?",
            VyxTypes::GUI_STYLE_CLASSIC, quorvel::ShellDialogues::Kind::plain, true};

        // The box runs a message loop: the panel, or the device, may be gone by the time it answers.
        const juce::Component::SafePointer<SavePresetDialogueComponent> safePanel(panel.get());
        const auto answer = quorvel::ShellDialogues::get().showModal(box, panel.get());
        // The panel is tested first: the destructor deletes it, so a null pointer also covers this
        // dialogue being gone, when abandoned must not be read. The abandoned test matters because
        // saveRestore was built with the device pointers from before the box.
        if (safePanel == nullptr || abandoned || answer.button == 0)
            return;
    }

    if (!saveRestore.savePreset(name))
    {
        showMessage("Error", "Could not save preset");
        return;
    }
    endDialogue(0);
}

void SavePresetDialogue::saveFileClicked()
{
    if (panel == nullptr || abandoned)
        return;

    SaveRestore saveRestore(quorvelInterface, windowContent, productDefinition);
    if (!saveRestore.saveToFile(panel->getDestinationFile(), {}))
    {
        showMessage("Error", "Could not save preset");
        return;
    }
    endDialogue(0);
}

void SavePresetDialogue::cancelClicked()
{
    endDialogue(0);
}

void SavePresetDialogue::endDialogue(int result)
{
    // Only the window is ended here: the panel may be mid-callback and stays ours until the next
    // show or our end.
    DialoguePanelWindow::end(nullptr, panel.get(), result);
}

void SavePresetDialogue::showMessage(const juce::String& title, const juce::String& text)
{
    quorvel::ShellDialogues::get().showModal(
        {title, text, VyxTypes::GUI_STYLE_CLASSIC, quorvel::ShellDialogues::Kind::plain, false}, panel.get());
}

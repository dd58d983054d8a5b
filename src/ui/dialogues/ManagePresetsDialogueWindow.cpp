/*
 * Runs the load-preset panel in a modal window and applies the user's pick through the SaveRestore
 * object it owns. While showModalDialogue() blocks in the modal loop, the panel calls back into
 * done(), loadFile() or loadPreset(), and each of these finishes by ending the window, which lets
 * the blocked call return. After abandon() those callbacks still close the window but load
 * nothing.
 */
#include "ui/dialogues/ManagePresetsDialogueWindow.h"

#include "app/ShellDialogues.h"
#include "model/SaveRestore.h"
#include "ui/dialogues/DialoguePanelWindow.h"

ManagePresetsDialogueWindow::ManagePresetsDialogueWindow(QuorvelInterface* quorvelInterface,
                                                         Serializable* serializable,
                                                         const ProductDefinition& product)
    : saveRestore(std::make_unique<SaveRestore>(quorvelInterface, serializable, product)),
      productDefinition(product)
{
}

ManagePresetsDialogueWindow::~ManagePresetsDialogueWindow()
{
    // The window goes first, while the panel it shows still exists.
    endDialogue();
    saveRestore.reset();
    panel.reset();
}

juce::String ManagePresetsDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    panel = std::make_unique<LoadPresetDialogueComponent>(productDefinition);
    panel->addListener(this);

    juce::DialogWindow::LaunchOptions options;
    DialoguePanelWindow::setUpOptions(options, *panel, componentToCentreAround);
    options.resizable = false;
    options.runModal();
    return {};
}

void ManagePresetsDialogueWindow::abandon()
{
    saveRestore.reset();
    endDialogue();
}

void ManagePresetsDialogueWindow::done()
{
    endDialogue();
}

void ManagePresetsDialogueWindow::loadFile(const juce::File& file)
{
    // After abandon() the null test fails first, so there is neither a load nor an error message,
    // and the dialogue is still ended. A failed load is reported before the end, while the panel
    // is still up.
    if (saveRestore != nullptr && !saveRestore->restoreFromFile(file))
        reportLoadFailure();
    endDialogue();
}

void ManagePresetsDialogueWindow::loadPreset(const juce::String& name)
{
    // Same order and same null rule as in loadFile().
    if (saveRestore != nullptr && !saveRestore->restorePreset(name))
        reportLoadFailure();
    endDialogue();
}

void ManagePresetsDialogueWindow::endDialogue()
{
    // Only the window is ended here: the panel may be mid-callback and stays ours until the next
    // show or our end.
    DialoguePanelWindow::end(nullptr, panel.get(), 0);
}

void ManagePresetsDialogueWindow::reportLoadFailure()
{
    quorvel::ShellDialogues::get().showModal({"Error", "Could not load preset", VyxTypes::GUI_STYLE_CLASSIC,
                                              quorvel::ShellDialogues::Kind::plain, false},
                                             panel.get());
}

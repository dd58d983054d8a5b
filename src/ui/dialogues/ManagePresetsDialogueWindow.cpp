#include "ui/dialogues/ManagePresetsDialogueWindow.h"

#include "app/ShellDialogues.h"
#include "model/SaveRestore.h"

ManagePresetsDialogueWindow::ManagePresetsDialogueWindow(QuorvelInterface* quorvelInterface,
                                                         Serializable* serializable,
                                                         const ProductDefinition& product)
    : saveRestore(std::make_unique<SaveRestore>(quorvelInterface, serializable, product)),
      productDefinition(product)
{
}

ManagePresetsDialogueWindow::~ManagePresetsDialogueWindow()
{
    endDialogue();
    saveRestore.reset();
    panel.reset();
}

juce::String ManagePresetsDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    panel = std::make_unique<LoadPresetDialogueComponent>(productDefinition);
    panel->addListener(this);

    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned(panel.get());
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.runModal();
    return {};
}

void ManagePresetsDialogueWindow::done()
{
    endDialogue();
}

void ManagePresetsDialogueWindow::loadFile(const juce::File& file)
{
    if (!saveRestore->restoreFromFile(file))
        reportLoadFailure();
    endDialogue();
}

void ManagePresetsDialogueWindow::loadPreset(const juce::String& name)
{
    if (!saveRestore->restorePreset(name))
        reportLoadFailure();
    endDialogue();
}

void ManagePresetsDialogueWindow::endDialogue()
{
    // Only the window is ended here: the panel may be mid-callback and stays ours until the next
    // show or our end.
    if (panel != nullptr)
        if (auto* window = panel->findParentComponentOfClass<juce::DialogWindow>())
            window->exitModalState(0);
}

void ManagePresetsDialogueWindow::reportLoadFailure()
{
    quorvel::ShellDialogues::Box box;
    box.title = "Error";
    box.text = "Could not load preset";
    box.style = VyxTypes::GUI_STYLE_CLASSIC;
    box.kind = quorvel::ShellDialogues::Kind::plain;
    box.withCancel = false;
    quorvel::ShellDialogues::get().showModal(box, panel.get());
}

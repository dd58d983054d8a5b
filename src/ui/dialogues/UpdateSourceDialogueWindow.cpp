#include "ui/dialogues/UpdateSourceDialogueWindow.h"

#include "ui/dialogues/DialoguePanelWindow.h"
#include "ui/dialogues/ModernUpdateSourceComponent.h"
#include "ui/dialogues/UpdateSourceComponent.h"

UpdateSourceDialogueWindow::UpdateSourceDialogueWindow(const juce::String& productName,
                                                       const juce::String& componentName,
                                                       VyxTypes::GUI_STYLE guiStyle)
{
    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
    {
        auto classic = std::make_unique<UpdateSourceComponent>(productName, componentName);
        classic->addListener(this);
        panelInterface = classic.get();
        panel = std::move(classic);
        return;
    }

    auto modern = std::make_unique<ModernUpdateSourceComponent>(productName, componentName);
    modern->addListener(this);
    panelInterface = modern.get();
    panel = std::move(modern);
}

UpdateSourceDialogueWindow::~UpdateSourceDialogueWindow()
{
    DialoguePanelWindow::end(nullptr, panel.get(), 1);
    panelInterface = nullptr;
    panel.reset();
}

juce::String UpdateSourceDialogueWindow::showModalDialogue(const juce::String& title,
                                                           juce::Component* componentToCentreAround)
{
    runEnded = false;
    juce::WeakReference<UpdateSourceDialogueWindow> self(this);
    const int result =
        DialoguePanelWindow::launchFitted(*panel, title, componentToCentreAround)->runModalLoop();
    // The chooser may have been deleted while it ran; its path went with it.
    if (self == nullptr)
        return {};

    runEnded = true;
    return result != 0 ? filePath : juce::String();
}

void UpdateSourceDialogueWindow::updateButtonClicked()
{
    // Escape and the close button end the window at once, but the run only once the framework
    // has told its loop; a download's answer that lands in between is not the user's choice.
    const auto* window = panel->findParentComponentOfClass<juce::DialogWindow>();
    if (runEnded || (window != nullptr && !window->isCurrentlyModal(false)))
        return;

    filePath = panelInterface->getFilePath();
    if (onUpdateClicked)
        onUpdateClicked();
    DialoguePanelWindow::end(nullptr, panel.get(), 1);
}

void UpdateSourceDialogueWindow::cancelButtonClicked()
{
    filePath.clear();
    DialoguePanelWindow::end(nullptr, panel.get(), 0);
}

#include "ui/dialogues/UpdateSourceDialogueWindow.h"

// Outline: filled in with the chooser and its panels.

UpdateSourceDialogueWindow::UpdateSourceDialogueWindow(const juce::String&, const juce::String&,
                                                       VyxTypes::GUI_STYLE)
{
}
UpdateSourceDialogueWindow::~UpdateSourceDialogueWindow() = default;
juce::String UpdateSourceDialogueWindow::showModalDialogue(const juce::String&, juce::Component*)
{
    return {};
}
void UpdateSourceDialogueWindow::updateButtonClicked() {}
void UpdateSourceDialogueWindow::cancelButtonClicked() {}

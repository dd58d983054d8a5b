/*
 * Builds a fresh panel for each show, lends it to a launched window and turns Cancel, closing by
 * code and destruction into a result for that window. The panel is held twice: panel owns the
 * component, while panelInterface is a plain pointer to the same object for the percentage call.
 * Each ending started here goes through endWindow(), and createComponent() runs it before the old
 * panel is freed.
 */
#include "ui/dialogues/GenericProgressDialogueWindow.h"

#include "ui/dialogues/DialoguePanelWindow.h"
#include "ui/dialogues/GenericProgressDialogueComponent.h"
#include "ui/dialogues/ModernGenericProgressComponent.h"

namespace
{
// Results given to endWindow(); they must stay distinct for a caller of showModalDialogue() to
// tell the endings apart.
constexpr int closedByCode = -1;
constexpr int endedByBox = -2;
constexpr int cancelled = 0;
} // namespace

GenericProgressDialogueWindow::GenericProgressDialogueWindow(const juce::String& titleToShow,
                                                             const juce::String& textToShow,
                                                             double& progressValue, VyxTypes::GUI_STYLE style)
    : guiStyle(style), title(titleToShow.toUpperCase()), text(textToShow.toUpperCase()),
      progress(progressValue)
{
}

GenericProgressDialogueWindow::~GenericProgressDialogueWindow()
{
    // The framework deletes the window once ended; an open one would otherwise show an empty frame.
    endWindow(endedByBox);
}

void GenericProgressDialogueWindow::setCancelButtonVisibility(bool shouldBeVisible)
{
    // Only stored: a panel already on show keeps its button as it is until the next
    // createComponent().
    cancelVisible = shouldBeVisible;
}

void GenericProgressDialogueWindow::setProgressBarPercentageDisplay(bool shouldDisplay)
{
    if (panelInterface != nullptr)
        panelInterface->setProgressBarPercentageDisplay(shouldDisplay);
    percentageDisplay = shouldDisplay;
}

void GenericProgressDialogueWindow::createComponent()
{
    // The window showing the old panel must not outlive it.
    endWindow(endedByBox);

    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
    {
        auto classic = std::make_unique<GenericProgressDialogueComponent>(title, text, progress);
        classic->setCancelButtonVisibility(cancelVisible);
        classic->addListener(this);
        // Taken before the move, which leaves classic empty.
        panelInterface = classic.get();
        // The assignment frees the previous panel; panelInterface already points to the new one.
        panel = std::move(classic);
        return;
    }

    auto modern = std::make_unique<ModernGenericProgressComponent>(title, text, progress);
    modern->setCancelButtonVisibility(cancelVisible);
    modern->addListener(this);
    panelInterface = modern.get();
    panel = std::move(modern);
}

int GenericProgressDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    createComponent();
    // This window is not stored in openWindow; while the loop runs, endWindow() has the panel to
    // go by.
    return DialoguePanelWindow::launchFitted(*panel, title, componentToCentreAround)->runModalLoop();
}

void GenericProgressDialogueWindow::showDialogue(juce::Component* componentToCentreAround)
{
    createComponent();
    openWindow = DialoguePanelWindow::launchFitted(*panel, title, componentToCentreAround);
}

void GenericProgressDialogueWindow::endWindow(int result)
{
    // Ending is all: the framework deletes the window it launched, and the box keeps watching it.
    DialoguePanelWindow::end(openWindow.getComponent(), panel.get(), result);
}

void GenericProgressDialogueWindow::closeDialogue()
{
    endWindow(closedByCode);
}

void GenericProgressDialogueWindow::closeDialogueWindows()
{
    if (panel != nullptr)
        endWindow(endedByBox);
}

void GenericProgressDialogueWindow::exitModalState(int result)
{
    endWindow(result);
}

bool GenericProgressDialogueWindow::runningModally() const
{
    // The pointer is null before any show and again once the watched window has been deleted;
    // showModalDialogue() never sets it.
    return openWindow == nullptr;
}

juce::DialogWindow* GenericProgressDialogueWindow::getOpenWindow() const
{
    return openWindow.getComponent();
}

void GenericProgressDialogueWindow::cancelClicked()
{
    endWindow(cancelled);
}

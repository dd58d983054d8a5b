#include "ui/dialogues/GenericDialogueWindow.h"

#include "ZelBinaryData.h"
#include "ui/dialogues/DialoguePanelWindow.h"
#include "ui/dialogues/ModernGenericDialogueComponent.h"

GenericDialogueWindow::GenericDialogueWindow(const juce::String& titleToShow, const juce::String& textToShow,
                                             VyxTypes::GUI_STYLE style, GenericDilagoueStyle boxStyle)
    : title(titleToShow.toUpperCase()), text(textToShow), guiStyle(style), dialogueStyle(boxStyle)
{
}

GenericDialogueWindow::~GenericDialogueWindow()
{
    // An asynchronous window left open would stay on screen as an empty frame.
    endWindow(replacedResult);
}

void GenericDialogueWindow::setCancelButtonVisibility(bool shouldBeVisible)
{
    cancelVisible = shouldBeVisible;
}

void GenericDialogueWindow::createComponent()
{
    // The window showing the old panel must not outlive it.
    endWindow(replacedResult);

    if (guiStyle == VyxTypes::GUI_STYLE_CLASSIC)
    {
        auto classic = std::make_unique<GenericDialogueComponent>(title, text);
        classic->setCancelButtonVisibility(cancelVisible);
        classic->addListener(this);
        panel = std::move(classic);
        return;
    }

    auto modern = std::make_unique<ModernGenericDialogueComponent>(title, text);
    modern->setCancelButtonVisibility(cancelVisible);
    modern->addListener(this);
    if (dialogueStyle == warningStyle)
        modern->setIcon(ZelBinaryData::Exclaimation_Graphic_svg,
                        static_cast<unsigned long>(ZelBinaryData::Exclaimation_Graphic_svgSize));
    panel = std::move(modern);
}

int GenericDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    createComponent();

    // The box takes the keyboard focus at once, before the window it comes up over hears that it
    // has lost the display's focus; that window then notes no focus of its own to go back to, and
    // takes it itself once it has the display's focus again. It is told here, as it would be then.
    const juce::Component::SafePointer<juce::Component> focused(
        juce::Component::getCurrentlyFocusedComponent());
    if (focused != nullptr)
        if (auto* peer = focused->getPeer())
            peer->handleFocusLoss();

    const int result =
        DialoguePanelWindow::launchFitted(*panel, title, componentToCentreAround)->runModalLoop();

    // The framework's modal run notes the focus only once the box has it: the keys go back here.
    if (focused != nullptr && focused->isShowing() && !focused->isCurrentlyBlockedByAnotherModalComponent())
        focused->grabKeyboardFocus();
    return result;
}

void GenericDialogueWindow::showDialogue(juce::Component* componentToCentreAround)
{
    createComponent();
    openWindow = DialoguePanelWindow::launchFitted(*panel, title, componentToCentreAround);
}

void GenericDialogueWindow::endWindow(int result)
{
    auto* recorded = openWindow.getComponent();
    openWindow = nullptr;
    DialoguePanelWindow::end(recorded, panel.get(), result);
}

void GenericDialogueWindow::closeDialogue()
{
    endWindow(closedByCodeResult);
}

void GenericDialogueWindow::closeDialogueWindows()
{
    endWindow(replacedResult);
}

void GenericDialogueWindow::exitModalState(int result)
{
    endWindow(result);
}

juce::ModifierKeys GenericDialogueWindow::getModifierKeys() const
{
    return modifierKeys;
}

bool GenericDialogueWindow::runningModally() const
{
    return openWindow == nullptr;
}

juce::DialogWindow* GenericDialogueWindow::getOpenWindow() const
{
    return openWindow.getComponent();
}

void GenericDialogueWindow::okClicked(const juce::ModifierKeys& modifiers)
{
    modifierKeys = modifiers;
    endWindow(okResult);
}

void GenericDialogueWindow::cancelClicked()
{
    endWindow(cancelResult);
}

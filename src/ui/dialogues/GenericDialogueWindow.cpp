#include "ui/dialogues/GenericDialogueWindow.h"

#include "ZelBinaryData.h"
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

juce::DialogWindow* GenericDialogueWindow::launch(juce::Component* componentToCentreAround)
{
    const auto panelSize = panel->getBounds();

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setNonOwned(panel.get());
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    auto* window = options.launchAsync();

    // The framework sizes the window for its own title bar before it turns to the native one, which
    // would stretch the panel by that bar.
    window->setContentComponentSize(panelSize.getWidth(), panelSize.getHeight());
    window->centreAroundComponent(componentToCentreAround, window->getWidth(), window->getHeight());
    return window;
}

int GenericDialogueWindow::showModalDialogue(juce::Component* componentToCentreAround)
{
    createComponent();
    return launch(componentToCentreAround)->runModalLoop();
}

void GenericDialogueWindow::showDialogue(juce::Component* componentToCentreAround)
{
    createComponent();
    openWindow = launch(componentToCentreAround);
}

juce::DialogWindow* GenericDialogueWindow::findWindowToEnd() const
{
    // A window the user has just ended waits for the framework to delete it; it is no longer the
    // one to end.
    if (auto* window = openWindow.getComponent(); window != nullptr && window->isCurrentlyModal(false))
        return window;
    return panel != nullptr ? panel->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
}

void GenericDialogueWindow::endWindow(int result)
{
    auto* window = findWindowToEnd();
    openWindow = nullptr;
    if (window != nullptr)
        window->exitModalState(result);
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

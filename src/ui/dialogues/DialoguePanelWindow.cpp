#include "ui/dialogues/DialoguePanelWindow.h"

void DialoguePanelWindow::setUpOptions(juce::DialogWindow::LaunchOptions& options, juce::Component& panel,
                                       juce::Component* componentToCentreAround)
{
    options.content.setNonOwned(&panel);
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
}

juce::DialogWindow* DialoguePanelWindow::launchFitted(juce::Component& panel, const juce::String& title,
                                                      juce::Component* componentToCentreAround)
{
    const auto panelSize = panel.getBounds();

    juce::DialogWindow::LaunchOptions options;
    setUpOptions(options, panel, componentToCentreAround);
    options.dialogTitle = title;
    options.resizable = false;
    auto* window = options.launchAsync();

    // The framework sizes the window for its own title bar before it turns to the native one, which
    // would stretch the panel by that bar.
    window->setContentComponentSize(panelSize.getWidth(), panelSize.getHeight());
    window->centreAroundComponent(componentToCentreAround, window->getWidth(), window->getHeight());
    return window;
}

juce::DialogWindow* DialoguePanelWindow::findWindowToEnd(juce::DialogWindow* recorded,
                                                         const juce::Component* panel)
{
    // A window the user has just ended waits for the framework to delete it; it is no longer the
    // one to end.
    if (recorded != nullptr && recorded->isCurrentlyModal(false))
        return recorded;
    return panel != nullptr ? panel->findParentComponentOfClass<juce::DialogWindow>() : nullptr;
}

void DialoguePanelWindow::end(juce::DialogWindow* recorded, const juce::Component* panel, int result)
{
    if (auto* window = findWindowToEnd(recorded, panel))
        window->exitModalState(result);
}

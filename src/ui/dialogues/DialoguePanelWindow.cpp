#include "ui/dialogues/DialoguePanelWindow.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace
{

// What the framework's own dialogue window asks before it shows.
bool anyAlwaysOnTopWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent(i); component != nullptr && component->isAlwaysOnTop())
            return true;
    return false;
}

} // namespace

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
    juce::DialogWindow::LaunchOptions options;
    setUpOptions(options, panel, componentToCentreAround);
    options.dialogTitle = title;
    options.resizable = false;

    // As the framework's launchAsync does with its own window.
    auto* window = new DialoguePanelWindow(options);
    window->enterModalState(true, nullptr, true);
    return window;
}

// The framework's own dialogue window has a native window from its construction on, sized for the
// framework's title bar, and is shrunk to the panel only once shown. Should it hear of its first
// size from the server after the shrink was asked for but before the window manager carried it
// out, it takes that size back at its first paint, and the panel is stretched with the buttons
// away from where they are drawn. This window is given its size, title bar and position before it
// has a native window at all.
DialoguePanelWindow::DialoguePanelWindow(juce::DialogWindow::LaunchOptions& options)
    : juce::DialogWindow(
          options.dialogTitle, options.dialogBackgroundColour, options.escapeKeyTriggersCloseButton, false,
          options.componentToCentreAround != nullptr
              ? juce::Component::getApproximateScaleFactorForComponent(options.componentToCentreAround)
              : 1.0f)
{
    setUsingNativeTitleBar(options.useNativeTitleBar);
    setResizable(options.resizable, options.useBottomRightCornerResizer);
    setContentNonOwned(options.content.release(), true);
    centreAroundComponent(options.componentToCentreAround, getWidth(), getHeight());
    setAlwaysOnTop(anyAlwaysOnTopWindow());
    addToDesktop();
}

void DialoguePanelWindow::closeButtonPressed()
{
    // Hidden, the modal run ends with 0 and the window deletes itself.
    setVisible(false);
}

bool DialoguePanelWindow::canModalEventBeSentToComponent(const juce::Component* target)
{
    return dynamic_cast<const juce::SystemTrayIconComponent*>(target) != nullptr;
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

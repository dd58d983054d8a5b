#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework dialogue window that the message and progress boxes and the classic preset
    dialogues lend their panel to. The panel stays its lender's: the window never owns it, and a
    window is ended before the panel it shows goes. Message thread only. */
class DialoguePanelWindow : public juce::DialogWindow
{
public:
    /** What every such window shares: the panel as content it does not own, centred on the
        component (the screen when null), Escape pressing the close button, the native title bar. */
    static void setUpOptions(juce::DialogWindow::LaunchOptions& options, juce::Component& panel,
                             juce::Component* componentToCentreAround);

    /** Opens the panel without blocking in a titled window that is not resizable and is sized to
        the panel; the window deletes itself once ended. Its native window has the panel's size
        from the start. */
    static juce::DialogWindow* launchFitted(juce::Component& panel, const juce::String& title,
                                            juce::Component* componentToCentreAround);

    /** The recorded window while it is still open, else the window holding the panel; null when
        there is neither. */
    static juce::DialogWindow* findWindowToEnd(juce::DialogWindow* recorded, const juce::Component* panel);

    /** Ends the window findWindowToEnd gives with the result; nothing when there is none. */
    static void end(juce::DialogWindow* recorded, const juce::Component* panel, int result);

    void closeButtonPressed() override;
    /** The notification-area icon is not held back: its menu opens over the box, as on desktops
        that hand the icon its clicks outside the program's windows. */
    bool canModalEventBeSentToComponent(const juce::Component* target) override;

private:
    explicit DialoguePanelWindow(juce::DialogWindow::LaunchOptions& options);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialoguePanelWindow)
};

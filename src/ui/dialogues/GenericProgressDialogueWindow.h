#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "ui/dialogues/GenericProgressInterface.h"
#include "ui/dialogues/GenericProgressInterfaceListener.h"

/** A box with a title, a line of text and a bar following the caller's value, with an optional
    Cancel. Like the message box it builds a panel for its GUI style at every show and lends it
    to a framework dialogue window, modal or not.

    A non-blocking window deletes itself when it is ended, so the box only watches it and never
    deletes it; the window of a panel is ended before the panel is replaced or freed. */
class GenericProgressDialogueWindow : public GenericProgressInterfaceListener
{
public:
    /** Both texts are shown upper-cased; the caller keeps progress alive as long as the box. */
    GenericProgressDialogueWindow(const juce::String& title, const juce::String& text, double& progress,
                                  VyxTypes::GUI_STYLE guiStyle);
    /** Ends an open window before its panel goes. */
    ~GenericProgressDialogueWindow() override;

    /** For the panel built by the next show. */
    void setCancelButtonVisibility(bool shouldBeVisible);
    /** Reaches the current panel; a panel built later starts with the percentage off. */
    void setProgressBarPercentageDisplay(bool shouldDisplay);

    /** Runs the box modally, centred on the component (the screen when null): 0 for Cancel, the
        close button or Escape, -1 when closeDialogue ended it. */
    int showModalDialogue(juce::Component* componentToCentreAround);
    /** Shows the box without blocking; ends this box's earlier window with -2 first. */
    void showDialogue(juce::Component* componentToCentreAround);

    /** Ends the open window with -1; does nothing when none is open. */
    void closeDialogue();
    void closeDialogueWindows();
    void exitModalState(int result);

    /** True unless a non-blocking window is open. */
    bool runningModally() const;
    /** The window of the last non-blocking show while it exists. */
    juce::DialogWindow* getOpenWindow() const;

    void cancelClicked() override;

private:
    void createComponent();
    void endWindow(int result);

    VyxTypes::GUI_STYLE guiStyle;
    juce::String title;
    juce::String text;
    bool percentageDisplay = false;
    double& progress;
    juce::Component::SafePointer<juce::DialogWindow> openWindow;
    GenericProgressInterface* panelInterface = nullptr;
    std::unique_ptr<juce::Component> panel;
    bool cancelVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericProgressDialogueWindow)
};

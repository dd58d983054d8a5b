#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "ui/dialogues/GenericDialogueComponent.h"

/** The program's message box: a title, a body, OK and, when asked for, Cancel. It builds a panel
    for its GUI style at every show and lends it to a framework dialogue window, either run
    modally or shown without blocking and ended later by code.

    The box owns the panel; a window never outlives the panel it shows: the window of a panel is
    ended before the panel is replaced or freed. A non-blocking window deletes itself when it is
    ended, so the box only watches it. */
class GenericDialogueWindow : public GenericDialogueComponent::Listener
{
public:
    enum GenericDilagoueStyle
    {
        plainStyle = 0,
        warningStyle = 1
    };

    /** Answers of showModalDialogue and results of the window's end. */
    enum Result
    {
        replacedResult = -2,
        closedByCodeResult = -1,
        cancelResult = 0,
        okResult = 1
    };

    /** The title is shown upper-cased. */
    GenericDialogueWindow(const juce::String& title, const juce::String& text, VyxTypes::GUI_STYLE guiStyle,
                          GenericDilagoueStyle dialogueStyle);
    /** Ends an open window before its panel goes. */
    ~GenericDialogueWindow() override;

    /** For the panel built by the next show. */
    void setCancelButtonVisibility(bool shouldBeVisible);

    /** Runs the box modally, centred on the component (the screen when null): 1 for OK, 0 for
        Cancel, the close button or Escape, -1 when closeDialogue ended it. The keyboard focus then
        goes back to where it was, if that is still on screen. */
    int showModalDialogue(juce::Component* componentToCentreAround);
    /** Shows the box without blocking; ends this box's earlier window with -2 first. */
    void showDialogue(juce::Component* componentToCentreAround);

    /** Ends the open window with -1; does nothing when none is open. */
    void closeDialogue();
    void closeDialogueWindows();
    void exitModalState(int result);

    /** The keys held at the last OK click. */
    juce::ModifierKeys getModifierKeys() const;
    /** True unless a non-blocking window is open. */
    bool runningModally() const;
    /** The window of the last non-blocking show while it exists and was not ended by code. */
    juce::DialogWindow* getOpenWindow() const;

    void okClicked(const juce::ModifierKeys& modifiers) override;
    void cancelClicked() override;

private:
    void createComponent();
    void endWindow(int result);

    juce::String title;
    juce::String text;
    juce::ModifierKeys modifierKeys;
    juce::Component::SafePointer<juce::DialogWindow> openWindow;
    std::unique_ptr<juce::Component> panel;
    VyxTypes::GUI_STYLE guiStyle;
    GenericDilagoueStyle dialogueStyle;
    bool cancelVisible = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericDialogueWindow)
};

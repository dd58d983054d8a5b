#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one-line text field that the firmware source panels and the preset screens set up alike. */
class DialogueTextEditor
{
public:
    DialogueTextEditor() = delete;

    /** One editable line with caret, scroll bars and pop-up menu: white text on a clear background. */
    static void setUpOneLine(juce::TextEditor& editor);
};

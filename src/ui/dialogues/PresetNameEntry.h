#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the preset screens share about a name the user types: the name field's common set-up, the
    blank-name rule, and the modern screens' refusal of a blank name. */
class PresetNameEntry
{
public:
    PresetNameEntry() = delete;

    static const juce::String invalidNameTitle;
    static const juce::String invalidNameText;

    /** One editable line with caret, scroll bars and pop-up menu: white text on a clear background,
        grey highlight and caret, no shadow and no outline while focused; the outline otherwise in
        the given colour. */
    static void setUpEditor(juce::TextEditor& editor, juce::Colour outline);

    /** Nothing but blanks: such a name would become a file named after nothing the user can
        recognise. */
    static bool isBlank(const juce::String& name);

    /** The modern screens' warning about a blank name, over the parent; returns once answered. */
    static void showInvalidNameWarning(juce::Component* parent);
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the preset screens share about a name the user types: the name field's common set-up, the
    blank-name rule, and the modern screens' warnings when a name or a change of the preset folder
    is refused. */
class PresetNameEntry
{
public:
    PresetNameEntry() = delete;

    static const juce::String invalidNameTitle;
    static const juce::String invalidNameText;
    static const juce::String nameTakenTitle;
    static const juce::String nameTakenText;
    static const juce::String renameFailedTitle;
    static const juce::String deleteFailedTitle;
    static const juce::String folderNotWrittenText;

    /** One editable line with caret, scroll bars and pop-up menu: white text on a clear background,
        grey highlight and caret, no shadow and no outline while focused; the outline otherwise in
        the given colour. */
    static void setUpEditor(juce::TextEditor& editor, juce::Colour outline);

    /** Nothing but blanks: such a name would become a file named after nothing the user can
        recognise. */
    static bool isBlank(const juce::String& name);

    /** The modern screens' warning about a blank name, over the parent; returns once answered. */
    static void showInvalidNameWarning(juce::Component* parent);

    /** A modern warning box without Cancel, over the parent; returns once answered. */
    static void showWarning(const juce::String& title, const juce::String& text, juce::Component* parent);
};

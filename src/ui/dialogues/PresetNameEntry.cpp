/*
 * Holds what preset name entry shares between its users: the look of the editor, the test for a
 * blank name and the warnings with their texts.
 */
#include "ui/dialogues/PresetNameEntry.h"

#include "app/ShellDialogues.h"
#include "ui/dialogues/DialogueTextEditor.h"

// These strings are built during static initialisation, so static objects in other source files
// must not rely on them in their constructors.
const juce::String PresetNameEntry::invalidNameTitle = "Invalid preset name";
const juce::String PresetNameEntry::invalidNameText = "Please enter a valid preset name.";
const juce::String PresetNameEntry::nameTakenTitle = "Preset already exists";
const juce::String PresetNameEntry::nameTakenText = "Please enter a unique preset name.";
const juce::String PresetNameEntry::renameFailedTitle = "Could not rename preset";
const juce::String PresetNameEntry::deleteFailedTitle = "Could not delete preset";
const juce::String PresetNameEntry::folderNotWrittenText = "The preset folder could not be written.";

void PresetNameEntry::setUpEditor(juce::TextEditor& editor, juce::Colour outline)
{
    DialogueTextEditor::setUpOneLine(editor);
    editor.setColour(juce::TextEditor::highlightColourId, juce::Colours::grey);
    editor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    editor.setColour(juce::CaretComponent::caretColourId, juce::Colours::grey);
    // The given outline shows only while the editor lacks the focus; the focused outline below is
    // transparent.
    editor.setColour(juce::TextEditor::outlineColourId, outline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
}

bool PresetNameEntry::isBlank(const juce::String& name)
{
    // Trims a copy for the test: "  " is blank, while " A " passes and keeps its spaces.
    return name.trim().isEmpty();
}

void PresetNameEntry::showInvalidNameWarning(juce::Component* parent)
{
    showWarning(invalidNameTitle, invalidNameText, parent);
}

// PresetModel may pass a null parent here, when a rename has deleted its row. It also checks after
// a warning whether the row still exists, so callers should not assume that the parent outlives
// the call.
void PresetNameEntry::showWarning(const juce::String& title, const juce::String& text,
                                  juce::Component* parent)
{
    quorvel::ShellDialogues::get().showModal(
        {title, text, VyxTypes::GUI_STYLE_MODERN, quorvel::ShellDialogues::Kind::warning, false}, parent);
}

/*
 * Applies one common set of behaviour and colours to an editor owned by the caller.
 */
#include "ui/dialogues/DialogueTextEditor.h"

void DialogueTextEditor::setUpOneLine(juce::TextEditor& editor)
{
    editor.setMultiLine(false);
    // Return then reaches the editor's listeners instead of adding a line break.
    editor.setReturnKeyStartsNewLine(false);
    editor.setReadOnly(false);
    editor.setScrollbarsShown(true);
    editor.setCaretVisible(true);
    editor.setPopupMenuEnabled(true);
    editor.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    // The alpha byte is 0, so whatever lies behind the field shows through.
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00ffffff));
}

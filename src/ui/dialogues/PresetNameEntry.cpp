#include "ui/dialogues/PresetNameEntry.h"

#include "app/ShellDialogues.h"

const juce::String PresetNameEntry::invalidNameTitle = "Invalid preset name";
const juce::String PresetNameEntry::invalidNameText = "Please enter a valid preset name.";

void PresetNameEntry::setUpEditor(juce::TextEditor& editor, juce::Colour outline)
{
    editor.setMultiLine(false);
    editor.setReturnKeyStartsNewLine(false);
    editor.setReadOnly(false);
    editor.setScrollbarsShown(true);
    editor.setCaretVisible(true);
    editor.setPopupMenuEnabled(true);
    editor.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00ffffff));
    editor.setColour(juce::TextEditor::highlightColourId, juce::Colours::grey);
    editor.setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    editor.setColour(juce::CaretComponent::caretColourId, juce::Colours::grey);
    editor.setColour(juce::TextEditor::outlineColourId, outline);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
}

bool PresetNameEntry::isBlank(const juce::String& name)
{
    return name.trim().isEmpty();
}

void PresetNameEntry::showInvalidNameWarning(juce::Component* parent)
{
    quorvel::ShellDialogues::get().showModal({invalidNameTitle, invalidNameText, VyxTypes::GUI_STYLE_MODERN,
                                              quorvel::ShellDialogues::Kind::warning, false},
                                             parent);
}

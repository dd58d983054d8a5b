#include "ui/dialogues/PresetNameEntry.h"

#include "app/ShellDialogues.h"
#include "ui/dialogues/DialogueTextEditor.h"

const juce::String PresetNameEntry::invalidNameTitle = "Invalid preset name";
const juce::String PresetNameEntry::invalidNameText = "Please enter a valid preset name.";

void PresetNameEntry::setUpEditor(juce::TextEditor& editor, juce::Colour outline)
{
    DialogueTextEditor::setUpOneLine(editor);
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

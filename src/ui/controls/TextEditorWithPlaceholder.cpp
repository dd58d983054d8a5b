/*
 * Sets up a text editor whose typed text and empty-field hint share one grey.
 */
#include "ui/controls/TextEditorWithPlaceholder.h"

TextEditorWithPlaceholder::TextEditorWithPlaceholder(const juce::String& componentName,
                                                     const juce::String& placeholder)
    : juce::TextEditor(componentName), placeholderText(placeholder)
{
    // This colours typed text; the hint takes its colour separately below.
    setColour(juce::TextEditor::textColourId, juce::Colour(greyArgb));
    setTextToShowWhenEmpty(placeholderText, juce::Colour(greyArgb));
}

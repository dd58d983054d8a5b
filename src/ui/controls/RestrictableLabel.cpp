/*
 * Keeps the typing limits until an editor is created and applies them to it, and rebuilds the
 * accessibility texts from the label's text.
 */
#include "ui/controls/RestrictableLabel.h"

RestrictableLabel::RestrictableLabel(const juce::String& componentName, const juce::String& labelText)
    : juce::Label(componentName, labelText)
{
    // The base constructor cannot reach this class's textWasChanged(), so the first texts are set
    // here.
    updateAccessibilityTexts();
}

void RestrictableLabel::setInputRestrictions(int maxLength, const juce::String& allowed)
{
    maximumLength = maxLength;
    allowedCharacters = allowed;
}

juce::TextEditor* RestrictableLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions(maximumLength, allowedCharacters);
    return editor;
}

void RestrictableLabel::textWasChanged()
{
    updateAccessibilityTexts();
}

void RestrictableLabel::updateAccessibilityTexts()
{
    const auto text = getText();
    // The text "Vox" gives the title "Vox edit".
    setTitle(text + " edit");
    setDescription("Toggle this object to change " + text + " labelling");
}

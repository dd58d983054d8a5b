#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editable name label of strips and mix masters: its editor limits what may be typed, and
    its accessibility title and description follow its text. */
class RestrictableLabel : public juce::Label
{
public:
    RestrictableLabel(const juce::String& componentName, const juce::String& labelText);

    /** As juce::TextEditor::setInputRestrictions reads them: a length of 0 or less means no limit,
        an empty string allows every character. Applies to editors opened from now on. */
    void setInputRestrictions(int maxLength, const juce::String& allowedCharacters);

protected:
    juce::TextEditor* createEditorComponent() override;
    /** Runs on every change of the text, notified or not, so a name set from a model report
        retitles the label as well as one typed by the user, and owners keep onTextChange. */
    void textWasChanged() override;

private:
    void updateAccessibilityTexts();

    int maximumLength = 0;
    juce::String allowedCharacters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RestrictableLabel)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset-name field: a text editor that shows a grey placeholder while it is empty.

    The placeholder is only drawn, never stored as text, so an untouched field reads "" and a
    name that happens to equal the placeholder is kept like any other. */
class TextEditorWithPlaceholder : public juce::TextEditor
{
public:
    TextEditorWithPlaceholder(const juce::String& componentName, const juce::String& placeholder);

    const juce::String& getPlaceholder() const { return placeholderText; }

    static constexpr juce::uint32 greyArgb = 0xff808080;

private:
    juce::String placeholderText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextEditorWithPlaceholder)
};

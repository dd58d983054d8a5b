#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Base of the classic picture buttons with a word written on them: a label over the whole
    button, in dark upper-case text, that leaves the clicks to the button. */
class ClassicLabelButton : public ClassicImageButton
{
public:
    ClassicLabelButton(const juce::String& name, ClassicButtonImages buttonImages, int width, int height,
                       const juce::String& labelName, const juce::String& text);

    /** Writes text, upper-cased, on the label; the button's own text stays its name. */
    void setButtonText(const juce::String& text);

    void resized() override;

private:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE(ClassicLabelButton)
};

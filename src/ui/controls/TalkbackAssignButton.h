#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic face of the talkback assignment, with "ASSIGN" written on it. */
class TalkbackAssignButton : public ClassicImageButton
{
public:
    TalkbackAssignButton();
    ~TalkbackAssignButton() override;

    /** Writes text, upper-cased, on the label; the button's own text stays "Talkback Assign Button". */
    void setButtonText(const juce::String& text);

    void resized() override;

private:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackAssignButton)
};

#pragma once

#include "ui/controls/ClassicLabelButton.h"

/** Classic face of the talkback assignment, with "ASSIGN" written on it; its own text stays
    "Talkback Assign Button". */
class TalkbackAssignButton : public ClassicLabelButton
{
public:
    TalkbackAssignButton();
    ~TalkbackAssignButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackAssignButton)
};

#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Cancel of the classic dialogues.
    The name its panel passes is not used: it is always named "Cancel Button". */
class CancelButton : public ClassicImageButton
{
public:
    explicit CancelButton(const juce::String& unusedName);
    ~CancelButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CancelButton)
};

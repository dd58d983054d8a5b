#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Next of the classic firmware-source panel.
    The name its panel passes is not used: it is always named "Next Button". */
class NextButton : public ClassicImageButton
{
public:
    explicit NextButton(const juce::String& unusedName);
    ~NextButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NextButton)
};

#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Update of the classic firmware panel; it has neither name nor text.
    The name its panel passes is not used. */
class UpdateButton : public ClassicImageButton
{
public:
    explicit UpdateButton(const juce::String& unusedName);
    ~UpdateButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateButton)
};

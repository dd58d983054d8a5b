#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Save of the classic save-preset panel; looks the same whatever its toggle state.
    The name its panel passes is not used: it is always named "Large Save Button". */
class LargeSaveButton : public ClassicImageButton
{
public:
    explicit LargeSaveButton(const juce::String& unusedName);
    ~LargeSaveButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LargeSaveButton)
};

#pragma once

#include "ui/controls/ClassicImageButton.h"

/** One choice of the classic firmware-source panel; the owner sets its state. */
class RadioButton : public ClassicImageButton
{
public:
    RadioButton();
    ~RadioButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RadioButton)
};

#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** Classic switch to the alternative speakers. */
class AltMonButton : public ClassicModifierImageButton
{
public:
    AltMonButton();
    ~AltMonButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AltMonButton)
};

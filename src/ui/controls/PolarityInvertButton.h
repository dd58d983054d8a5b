#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** Classic polarity invert of the monitor output. */
class PolarityInvertButton : public ClassicModifierImageButton
{
public:
    PolarityInvertButton();
    ~PolarityInvertButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PolarityInvertButton)
};

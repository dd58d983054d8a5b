#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic +10 dB gain boost of a channel. */
class GainBoostButton : public ClassicImageButton
{
public:
    GainBoostButton();
    ~GainBoostButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GainBoostButton)
};

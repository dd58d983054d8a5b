#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic solo of cue mix 1. */
class Cue1SoloButton : public ClassicImageButton
{
public:
    Cue1SoloButton();
    ~Cue1SoloButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cue1SoloButton)
};

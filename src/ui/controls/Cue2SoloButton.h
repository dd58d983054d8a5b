#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic solo of cue mix 2. */
class Cue2SoloButton : public ClassicImageButton
{
public:
    Cue2SoloButton();
    ~Cue2SoloButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cue2SoloButton)
};

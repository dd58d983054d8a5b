#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** Classic channel solo; a click toggles it. */
class ChannelSoloButton : public ClassicModifierImageButton
{
public:
    ChannelSoloButton();
    ~ChannelSoloButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelSoloButton)
};

#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic channel polarity; the owner sets its state. */
class ChannelPolarityButton : public ClassicImageButton
{
public:
    ChannelPolarityButton();
    ~ChannelPolarityButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelPolarityButton)
};

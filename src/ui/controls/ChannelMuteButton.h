#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic channel mute; a click toggles it. */
class ChannelMuteButton : public ClassicImageButton
{
public:
    ChannelMuteButton();
    ~ChannelMuteButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelMuteButton)
};

#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Stereo link of a channel pair in the classic strip container, which sets it on while the pair
    is stereo. Its pictures are in the reverse order: the lit ones show while it is off. */
class ChannelLinkButton : public ClassicImageButton
{
public:
    ChannelLinkButton();
    ~ChannelLinkButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelLinkButton)
};

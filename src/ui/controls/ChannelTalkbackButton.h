#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic talkback switch of a channel strip. */
class ChannelTalkbackButton : public ClassicImageButton
{
public:
    ChannelTalkbackButton();
    ~ChannelTalkbackButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelTalkbackButton)
};

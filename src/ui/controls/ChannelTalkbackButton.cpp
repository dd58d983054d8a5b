/*
 * Builds a 45 by 45 button with four pictures; a click by itself toggles nothing.
 */
#include "ui/controls/ChannelTalkbackButton.h"

ChannelTalkbackButton::ChannelTalkbackButton()
    : ClassicImageButton("Channel Talkback Button",
                         ClassicButtonImages::fourState("tb_", "_90x90_100x546y_png"), 45, 45)
{
}

ChannelTalkbackButton::~ChannelTalkbackButton() = default;

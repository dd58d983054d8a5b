/*
 * Builds a 45 by 45 button with four pictures that switches its own toggle state on a click.
 */
#include "ui/controls/ChannelMuteButton.h"

ChannelMuteButton::ChannelMuteButton()
    : ClassicImageButton({}, ClassicButtonImages::fourState("mute_", "_90x90_140x670y_png"), 45, 45)
{
    // Named for accessibility, but without text.
    setName("Channel Mute Button");
    setClickingTogglesState(true);
}

ChannelMuteButton::~ChannelMuteButton() = default;

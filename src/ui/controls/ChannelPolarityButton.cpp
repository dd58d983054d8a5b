/*
 * Builds a 45 by 45 button with four pictures; clicks alone leave its toggle state unchanged.
 */
#include "ui/controls/ChannelPolarityButton.h"

ChannelPolarityButton::ChannelPolarityButton()
    : ClassicImageButton("Channel Polarity Button", ClassicButtonImages::fourState("polarity_", "_45x45_png"),
                         45, 45)
{
}

ChannelPolarityButton::~ChannelPolarityButton() = default;

/*
 * Builds a 45 by 45 button that toggles itself and takes its click handling from
 * ModifierKeyButton.
 */
#include "ui/controls/ChannelSoloButton.h"

ChannelSoloButton::ChannelSoloButton()
    : ClassicModifierImageButton("Solo Button", ClassicButtonImages::fourState("solo_", "_90x90_60x670y_png"),
                                 45, 45)
{
    setClickingTogglesState(true);
}

ChannelSoloButton::~ChannelSoloButton() = default;

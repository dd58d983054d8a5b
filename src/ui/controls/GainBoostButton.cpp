/*
 * Builds its picture names from a prefix and suffix through the fourState helper.
 */
#include "ui/controls/GainBoostButton.h"

GainBoostButton::GainBoostButton()
    : ClassicImageButton("Gain Boost Button", ClassicButtonImages::fourState("gainBoost_", "_45x45_png"), 45,
                         45)
{
}

GainBoostButton::~GainBoostButton() = default;

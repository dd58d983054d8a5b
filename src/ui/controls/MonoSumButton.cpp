/*
 * Sets up the base button with the "mono_" artwork at 45 x 45.
 */
#include "ui/controls/MonoSumButton.h"

MonoSumButton::MonoSumButton()
    : ClassicModifierImageButton({}, ClassicButtonImages::fourState("mono_", "_90x90_100x786y_png"), 45, 45)
{
}

MonoSumButton::~MonoSumButton() = default;

/*
 * Sets up the base button with the "hwknobRadio_" artwork at 25 x 25.
 */
#include "ui/controls/RadioButton.h"

RadioButton::RadioButton()
    : ClassicImageButton("Radio Button", ClassicButtonImages::fourState("hwknobRadio_", "_50x50_png"), 25, 25)
{
}

RadioButton::~RadioButton() = default;

/*
 * Sets up a 60 x 25 button whose four state pictures come from one name prefix and suffix.
 */
#include "ui/controls/SystemButton.h"

SystemButton::SystemButton()
    : ClassicImageButton("System Button", ClassicButtonImages::fourState("system_", "_120x50_100x664y_png"),
                         60, 25)
{
}

SystemButton::~SystemButton() = default;

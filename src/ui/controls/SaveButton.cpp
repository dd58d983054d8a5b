/*
 * Sets up the base button with the "saveButton_" artwork at 60 x 25.
 */
#include "ui/controls/SaveButton.h"

SaveButton::SaveButton()
    : ClassicImageButton("Save Button",
                         ClassicButtonImages::fourState("saveButton_", "_120x50_350x1240y_png"), 60, 25)
{
}

SaveButton::~SaveButton() = default;

/*
 * Passes an empty component name, four-state pictures and 45 for both dimensions.
 */
#include "ui/controls/MasterCutButton.h"

MasterCutButton::MasterCutButton()
    : ClassicImageButton({}, ClassicButtonImages::fourState("masterCut_", "_90x90_300x1144y_png"), 45, 45)
{
}

MasterCutButton::~MasterCutButton() = default;

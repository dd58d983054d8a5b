/*
 * Passes four-state pictures with 60 and 25, half their named dimensions.
 */
#include "ui/controls/LoadButton.h"

LoadButton::LoadButton()
    : ClassicImageButton("Load Button",
                         ClassicButtonImages::fourState("loadButton_", "_120x50_650x1240y_png"), 60, 25)
{
}

LoadButton::~LoadButton() = default;

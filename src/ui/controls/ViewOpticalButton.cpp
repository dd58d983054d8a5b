/*
 * Sets up a 40 x 40 toggle with six state pictures.
 */
#include "ui/controls/ViewOpticalButton.h"

// Position decides which state a picture serves: the three shared off pictures come first, then
// this button's own three on pictures in the same normal, over, down order.
ViewOpticalButton::ViewOpticalButton()
    : ClassicImageButton(
          "View Optical Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::sixState,
                              {"view_normal_80x80_328x_png", "view_over_80x80_328x_png",
                               "view_down_80x80_328x_png", "viewOptical_normalOn_80x80_328x550y_png",
                               "viewOptical_overOn_80x80_328x550y_png",
                               "viewOptical_downOn_80x80_328x550y_png"}),
          40, 40)
{
}

ViewOpticalButton::~ViewOpticalButton() = default;

/*
 * Sets up a 40 x 40 toggle with six state pictures.
 */
#include "ui/controls/ViewDAWButton.h"

// The first three pictures, for the off states, are shared with the other view buttons; only the
// three "On" pictures are this button's own.
ViewDAWButton::ViewDAWButton()
    : ClassicImageButton(
          "View DAW Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::sixState,
                              {"view_normal_80x80_328x_png", "view_over_80x80_328x_png",
                               "view_down_80x80_328x_png", "viewDaw_normalOn_80x80_328x630y_png",
                               "viewDaw_overOn_80x80_328x630y_png", "viewDaw_downOn_80x80_328x630y_png"}),
          40, 40)
{
}

ViewDAWButton::~ViewDAWButton() = default;

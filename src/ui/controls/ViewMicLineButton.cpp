/*
 * Sets up a 40 x 40 toggle with six state pictures.
 */
#include "ui/controls/ViewMicLineButton.h"

// The order is normal, over and down, first off and then on. The off pictures are common to the
// view buttons, so changing one of them alters the others too.
ViewMicLineButton::ViewMicLineButton()
    : ClassicImageButton(
          "View Mic/Line Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::sixState,
                              {"view_normal_80x80_328x_png", "view_over_80x80_328x_png",
                               "view_down_80x80_328x_png", "viewMicLine_normalOn_80x80_328x470y_png",
                               "viewMicLine_overOn_80x80_328x470y_png",
                               "viewMicLine_downOn_80x80_328x470y_png"}),
          40, 40)
{
}

ViewMicLineButton::~ViewMicLineButton() = default;

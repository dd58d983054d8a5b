/*
 * Configures ClassicImageButton with a fixed name, its pictures and 45, 45, half the 90x90 in the
 * image names.
 */
#include "ui/controls/Cue1SoloButton.h"

// The image list is positional: the empty third entry keeps the two On pictures in fourth and
// fifth place.
Cue1SoloButton::Cue1SoloButton()
    : ClassicImageButton("Cue 1 Solo Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::fourState,
                                             {"cueMasterSolo_normal_90x90_316y_png",
                                              "cueAmasterSolo_over_90x90_248x316y_png",
                                              {},
                                              "cueMasterSolo_normalOn_90x90_316y_png",
                                              "cueAmasterSolo_overOn_90x90_248x316y_png"}),
                         45, 45)
{
}

Cue1SoloButton::~Cue1SoloButton() = default;

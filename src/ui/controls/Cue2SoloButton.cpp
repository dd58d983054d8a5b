/*
 * Configures ClassicImageButton like Cue1SoloButton does, sharing its two normal pictures; just
 * the two over pictures differ.
 */
#include "ui/controls/Cue2SoloButton.h"

// Keep the empty third entry: without it both On pictures would move up one place in the list.
Cue2SoloButton::Cue2SoloButton()
    : ClassicImageButton("Cue 2 Solo Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::fourState,
                                             {"cueMasterSolo_normal_90x90_316y_png",
                                              "cueBmasterSolo_over_90x90_328x316y_png",
                                              {},
                                              "cueMasterSolo_normalOn_90x90_316y_png",
                                              "cueBmasterSolo_overOn_90x90_328x316y_png"}),
                         45, 45)
{
}

Cue2SoloButton::~Cue2SoloButton() = default;

/*
 * Sets up a 20 x 20 icon with pictures in the second and fourth places of its scheme only.
 */
#include "ui/controls/VyxEncoderIcon.h"

VyxEncoderIcon::VyxEncoderIcon()
    : ClassicImageButton(
          "Vyx Encoder Icon",
          ClassicButtonImages(ClassicButtonImages::Scheme::encoderIcon,
                              {{}, "Vyx_encoder_over_20x20_png", {}, "VyxactiveIcon_20x20_png"}),
          20, 20)
{
}

VyxEncoderIcon::~VyxEncoderIcon() = default;

/*
 * Sets up a lampIcon button with one picture, kept in the fourth place by three empty entries
 * before it.
 */
#include "ui/controls/HeadphoneEncoderIcon.h"

HeadphoneEncoderIcon::HeadphoneEncoderIcon()
    : ClassicImageButton("Headphone Encoder Icon",
                         ClassicButtonImages(ClassicButtonImages::Scheme::lampIcon,
                                             {{}, {}, {}, "headphoneActiveIcon_20x20_png"}),
                         20, 20)
{
}

HeadphoneEncoderIcon::~HeadphoneEncoderIcon() = default;

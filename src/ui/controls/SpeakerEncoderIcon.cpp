/*
 * Sets up an icon of 20 x 20 with just the fourth picture named; the three before it stay empty.
 */
#include "ui/controls/SpeakerEncoderIcon.h"

SpeakerEncoderIcon::SpeakerEncoderIcon()
    : ClassicImageButton("Speaker Encoder Icon",
                         ClassicButtonImages(ClassicButtonImages::Scheme::lampIcon,
                                             {{}, {}, {}, "speakerActiveIcon_20x20_png"}),
                         20, 20)
{
}

SpeakerEncoderIcon::~SpeakerEncoderIcon() = default;

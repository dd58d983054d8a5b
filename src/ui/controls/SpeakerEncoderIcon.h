#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Lamp that shows while the encoder drives the speakers; nothing while off. */
class SpeakerEncoderIcon : public ClassicImageButton
{
public:
    SpeakerEncoderIcon();
    ~SpeakerEncoderIcon() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SpeakerEncoderIcon)
};

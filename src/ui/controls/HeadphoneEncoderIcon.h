#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Lamp that shows while the encoder drives the headphones; nothing while off. */
class HeadphoneEncoderIcon : public ClassicImageButton
{
public:
    HeadphoneEncoderIcon();
    ~HeadphoneEncoderIcon() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphoneEncoderIcon)
};

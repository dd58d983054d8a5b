#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Encoder assignment lamp; while off it shows only under the mouse. */
class VyxEncoderIcon : public ClassicImageButton
{
public:
    VyxEncoderIcon();
    ~VyxEncoderIcon() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyxEncoderIcon)
};

/*
 * Declares an image button that adds just construction and destruction to ClassicImageButton.
 */
#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic monitor dim. */
class DimButton : public ClassicImageButton
{
public:
    DimButton();
    ~DimButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DimButton)
};

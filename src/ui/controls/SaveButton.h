/*
 * Declares an image button that adds no behaviour to its base class.
 */
#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Small classic save button. */
class SaveButton : public ClassicImageButton
{
public:
    SaveButton();
    ~SaveButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SaveButton)
};

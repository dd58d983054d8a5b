/*
 * Adds only construction and destruction to ClassicImageButton, from which it takes all other
 * behaviour.
 */
#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Classic master cut. */
class MasterCutButton : public ClassicImageButton
{
public:
    MasterCutButton();
    ~MasterCutButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterCutButton)
};

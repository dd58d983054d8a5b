/*
 * Adds only a constructor and destructor; all other behaviour is inherited from
 * ClassicImageButton.
 */
#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Small classic load button. */
class LoadButton : public ClassicImageButton
{
public:
    LoadButton();
    ~LoadButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LoadButton)
};

/*
 * Declares a picture button whose name, pictures and size its constructor fixes.
 */
#pragma once

#include "ui/controls/ClassicImageButton.h"

/** A small classic drop-down face. */
class ComboBoxButton : public ClassicImageButton
{
public:
    ComboBoxButton();
    ~ComboBoxButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComboBoxButton)
};

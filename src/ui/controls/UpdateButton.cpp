/*
 * Sets up a 120 x 60 four-state picture button, giving the base an empty name.
 */
#include "ui/controls/UpdateButton.h"

UpdateButton::UpdateButton(const juce::String&)
    : ClassicImageButton({}, ClassicButtonImages::fourState("update_", "_240x120_png"), 120, 60)
{
}

UpdateButton::~UpdateButton() = default;

/*
 * Sets up the base button with the "ok_" artwork at 120 x 60.
 */
#include "ui/controls/OkButton.h"

OkButton::OkButton(const juce::String&)
    : ClassicModifierImageButton("Ok Button", ClassicButtonImages::fourState("ok_", "_240x120_png"), 120, 60)
{
}

OkButton::~OkButton() = default;

/*
 * Builds a 120 by 60 button whose pressed look borrows the overOn picture, even while it is off.
 * The down name can therefore stay empty: pressing goes from "cancel_over" straight to
 * "cancel_overOn", and the down slot is not looked up.
 */
#include "ui/controls/CancelButton.h"

CancelButton::CancelButton(const juce::String&)
    : ClassicImageButton(
          "Cancel Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::pressedShowsOverOn, {"cancel_normal_240x120_png",
                                                                                "cancel_over_240x120_png",
                                                                                {},
                                                                                "cancel_normalOn_240x120_png",
                                                                                "cancel_overOn_240x120_png"}),
          120, 60)
{
}

CancelButton::~CancelButton() = default;

/*
 * Sets up a labelled button of 60 x 25 whose label starts out reading "STEREO".
 */
#include "ui/controls/OutputModeButton.h"

OutputModeButton::OutputModeButton()
    : ClassicLabelButton("Output Mode Button",
                         ClassicButtonImages::fourState("stereoFormatButton_", "_120x50_png"), 60, 25,
                         "Output Mode Button Label", "STEREO")
{
}

OutputModeButton::~OutputModeButton() = default;

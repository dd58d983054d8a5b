/*
 * Sets up a fourState button with its own picture for each of off, off-over, on and on-over.
 */
#include "ui/controls/DimButton.h"

// The third entry is empty but holds its place, so the on pictures stay fourth and fifth.
DimButton::DimButton()
    : ClassicImageButton(
          "Dim Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::fourState, {"dim_off_90x90_200x1144y_png",
                                                                       "dim_off_over_90x90_200x1144y_png",
                                                                       {},
                                                                       "dim_on_90x90_200x1144y_png",
                                                                       "dim_on_over_90x90_200x1144y_png"}),
          45, 45)
{
}

DimButton::~DimButton() = default;

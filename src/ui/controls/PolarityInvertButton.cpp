/*
 * Sets up the base button at 45 x 45 with its pictures listed one by one, the two "On" names
 * ending differently from the others. They count by position, so the empty third entry has to
 * stay.
 */
#include "ui/controls/PolarityInvertButton.h"

PolarityInvertButton::PolarityInvertButton()
    : ClassicModifierImageButton({},
                                 ClassicButtonImages(ClassicButtonImages::Scheme::fourState,
                                                     {"polarity_normal_90x90_200x786y_png",
                                                      "polarity_over_90x90_200x786y_png",
                                                      {},
                                                      "polarity_normalOn_90x90_200x786y_png2",
                                                      "polarity_overOn_90x90_200x786y_png2"}),
                                 45, 45)
{
    // Named for accessibility, but without text.
    setName("Polarity Invert Button");
}

PolarityInvertButton::~PolarityInvertButton() = default;

/*
 * Sets up the base button with its pictures at 120 x 60. The picture names count by position: the
 * empty third entry keeps the two "On" names in fourth and fifth place.
 */
#include "ui/controls/NextButton.h"

NextButton::NextButton(const juce::String&)
    : ClassicImageButton(
          "Next Button",
          ClassicButtonImages(ClassicButtonImages::Scheme::pressedShowsOverOn, {"next_normal_240x120_png",
                                                                                "next_over_240x120_png",
                                                                                {},
                                                                                "next_normalOn_240x120_png",
                                                                                "next_overOn_240x120_png"}),
          120, 60)
{
}

NextButton::~NextButton() = default;

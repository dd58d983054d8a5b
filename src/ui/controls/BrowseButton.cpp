/*
 * Builds a 40 by 45 button from two pictures; the four names left out load as invalid images,
 * which the twoImage scheme does not pick.
 */
#include "ui/controls/BrowseButton.h"

BrowseButton::BrowseButton(const juce::String&)
    : ClassicImageButton("Browse Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::twoImage,
                                             {"browse_normal_80x90_png", "browse_over_80x90_png"}),
                         40, 45)
{
}

BrowseButton::~BrowseButton() = default;

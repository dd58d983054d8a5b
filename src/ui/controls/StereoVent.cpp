#include "ui/controls/StereoVent.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

StereoVent::StereoVent()
    : juce::Component("Stereo Vent"), picture(ClassicArtwork::get("stereoVent_170x40_png"))
{
    setSize(170, 40);
}

StereoVent::~StereoVent() = default;

void StereoVent::paint(juce::Graphics& g)
{
    ClassicButtonImages::drawPicture(g, picture, {0, 0, 170, 40});
}

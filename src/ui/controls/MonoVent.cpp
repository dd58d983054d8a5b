#include "ui/controls/MonoVent.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

MonoVent::MonoVent() : juce::Component("Mono Vent"), picture(ClassicArtwork::get("monoVent_80x40_png"))
{
    setSize(80, 40);
}

MonoVent::~MonoVent() = default;

void MonoVent::paint(juce::Graphics& g)
{
    ClassicButtonImages::drawPicture(g, picture, {0, 0, 80, 40});
}

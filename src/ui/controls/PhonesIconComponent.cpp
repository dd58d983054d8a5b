/*
 * Draws two pictures side by side in a component of 54 x 24; both are fetched once, at
 * construction.
 */
#include "ui/controls/PhonesIconComponent.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

PhonesIconComponent::PhonesIconComponent()
    : juce::Component(), symbol(ClassicArtwork::get("phonesSymbol_48x48_330x_png")),
      line(ClassicArtwork::get("phonesLine_52x12_png"))
{
    setSize(54, 24);
}

PhonesIconComponent::~PhonesIconComponent() = default;

void PhonesIconComponent::paint(juce::Graphics& g)
{
    ClassicButtonImages::drawPicture(g, symbol, {0, 0, 24, 24});
    // Starts 2 right of the symbol; 9 above and 9 below centre its height of 6.
    ClassicButtonImages::drawPicture(g, line, {26, 9, 26, 6});
}

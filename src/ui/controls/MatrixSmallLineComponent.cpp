#include "ui/controls/MatrixSmallLineComponent.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

MatrixSmallLineComponent::MatrixSmallLineComponent()
    : juce::Component(), picture(ClassicArtwork::get("smallLine_28x12_png"))
{
    setSize(14, 6);
}

MatrixSmallLineComponent::~MatrixSmallLineComponent() = default;

void MatrixSmallLineComponent::paint(juce::Graphics& g)
{
    ClassicButtonImages::drawPicture(g, picture, {0, 0, 14, 6});
}

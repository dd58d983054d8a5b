#include "ui/controls/OutputLinkLineComponent.h"

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

OutputLinkLineComponent::OutputLinkLineComponent()
    : juce::Component(), picture(ClassicArtwork::get("verticalLinkBar_28x72_png"))
{
    setSize(14, 36);
}

OutputLinkLineComponent::~OutputLinkLineComponent() = default;

void OutputLinkLineComponent::paint(juce::Graphics& g)
{
    ClassicButtonImages::drawPicture(g, picture, {0, 0, 14, 36});
}

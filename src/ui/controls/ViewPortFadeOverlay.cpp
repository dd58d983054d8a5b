/*
 * Holds a horizontal gradient, clear at x = 0 and black at about 44% opacity (0x70 of 0xff) at x =
 * 25, and leaves its drawing to the custom look-and-feel.
 */
#include "ui/controls/ViewPortFadeOverlay.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

ViewPortFadeOverlay::ViewPortFadeOverlay()
    : CustomLookAndFeelComponent("ViewPortFadeOverlay"),
      gradient(juce::Colour(0x00000000u), 0.0f, 0.0f, juce::Colour(0x70000000u),
               static_cast<float>(shadeWidth), 0.0f, false)
{
    setInterceptsMouseClicks(false, false);
}

void ViewPortFadeOverlay::paint(juce::Graphics& g)
{
    // Without a custom look-and-feel nothing is drawn.
    if (auto* lnf = getCustomLookAndFeel())
        lnf->drawViewPortOverlay(g, gradient);
}

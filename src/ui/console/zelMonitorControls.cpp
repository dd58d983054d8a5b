/*
 * Loads one embedded SVG as a child component and fits it near the bottom of the panel at each
 * resize; a null logo is tolerated throughout.
 */
#include "ui/console/zelMonitorControls.h"

#include "products/ProductResources.h"

zelMonitorControls::zelMonitorControls(MonitorControllerModel*)
    : logo(juce::Drawable::createFromImageData(ProductResources::ZelLogo_svg,
                                               ProductResources::ZelLogo_svgSize))
{
    if (logo != nullptr)
    {
        // The logo is art, not a control: clicks pass through to the section.
        logo->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*logo);
    }
}

zelMonitorControls::~zelMonitorControls() = default;

void zelMonitorControls::resized()
{
    const auto bounds = getLocalBounds();
    // At a height of 120 the logo is 85 high and starts at y 25, leaving 10 below. At 60 it
    // shrinks to 50, and under 10 it is clamped to 0, not negative.
    const int height = juce::jmax(0, juce::jmin(85, bounds.getHeight() - 10));
    logoArea = {bounds.getX() + 50, bounds.getY() + (bounds.getHeight() - 10) - height,
                juce::jmax(0, bounds.getWidth() - 100), height};
    if (logo != nullptr)
        logo->setTransformToFit(logoArea.toFloat(), juce::RectanglePlacement::centred);
}

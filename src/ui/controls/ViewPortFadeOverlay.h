#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The shade laid over the edge of a scrolled view. */
class ViewPortFadeOverlay : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawViewPortOverlay(juce::Graphics&, juce::ColourGradient&) = 0;
    };

    explicit ViewPortFadeOverlay(const juce::String& componentName = "View Port Fade Overlay")
        : CustomLookAndFeelComponent(componentName)
    {
    }
};

#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The mix-colour stripe at the top of a channel strip. */
class ChannelIndicatorColour : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The stripe in the given colour; the gradient is the control's fade, the int its width. */
        virtual void drawChannelColourIndicator(juce::Graphics&, ChannelIndicatorColour&,
                                                juce::ColourGradient&, juce::Colour, int width) = 0;
        /** The stripe's thickness in pixels. */
        virtual int getChannelColourIndicatorStripeWidth() = 0;
    };

    explicit ChannelIndicatorColour(const juce::String& componentName = "Channel Indicator Colour")
        : CustomLookAndFeelComponent(componentName)
    {
    }
};

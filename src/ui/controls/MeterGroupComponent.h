#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The row of meters of a mono or stereo channel strip. */
class MeterGroupComponent : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The background of the row; the rectangle is the group's meter area. */
        virtual void drawMeterGroup(juce::Graphics&, MeterGroupComponent&,
                                    juce::Rectangle<int> meterArea) = 0;
    };

    MeterGroupComponent() : CustomLookAndFeelComponent("Multi Channel Meters Component") {}
};

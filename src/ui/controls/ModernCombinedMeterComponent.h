#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** One meter cell: the bar meter with its clip indicator above it. */
class ModernCombinedMeterComponent : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The cell's background and its clip indicator (clipArea), lit while clipped. */
        virtual void drawCombinedMeterComponent(juce::Graphics&, ModernCombinedMeterComponent&,
                                                juce::Rectangle<int> clipArea, bool clipped) = 0;
    };

    ModernCombinedMeterComponent() : CustomLookAndFeelComponent("Modern Combined Meter Component") {}
};

#pragma once

#include <list>

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** A scrolling history of a mix's level, one bar per tick. */
class HistoryMeter : public CustomLookAndFeelComponent
{
public:
    struct HistoryMeterValue
    {
        /** 0 at -66 dB, 1 at 0 dB; not clamped. */
        float level = 0.0f;
        juce::Colour colour;
    };

    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The bars, newest first in the list. */
        virtual void drawHistoryMeter(juce::Graphics&, std::list<HistoryMeterValue>&, HistoryMeter&) = 0;
    };

    HistoryMeter() : CustomLookAndFeelComponent("History Meter") {}
};

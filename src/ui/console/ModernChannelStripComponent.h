#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A channel strip of the modern and zel consoles. */
class ModernChannelStripComponent : public juce::Component
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The loop-back icon, owned by the look-and-feel: callers copy it. */
        virtual juce::Drawable* getDrawableLoopbackIndicator() = 0;
        /** Where the loop-back icon goes inside the strip area. */
        virtual juce::Rectangle<int> getLoopbackIndicatorBounds(bool mono, juce::Rectangle<int> area) = 0;
    };
};

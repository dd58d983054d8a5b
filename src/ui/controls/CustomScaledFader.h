#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The channel fader: a vertical slider on a decibel table, its track cached in an image. */
class CustomScaledFader : public juce::Slider
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The static track, drawn once per resize into an image of the slider area's size. */
        virtual void drawModernLinearSliderBackground(juce::Graphics&, int width, int height,
                                                      juce::Slider&) = 0;
    };

    explicit CustomScaledFader(const juce::String& name)
        : juce::Slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox)
    {
        setName(name);
    }
};

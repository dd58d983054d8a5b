#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The glowing toggle button of the modern and zel views. */
class IlluminatedButton : public juce::TextButton
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The caption in the button's current glow colour, after drawButtonBackground. */
        virtual void drawIlluminatedButtonText(juce::Graphics&, juce::TextButton&, juce::Colour,
                                               bool highlighted) = 0;
    };

    using juce::TextButton::TextButton;
};

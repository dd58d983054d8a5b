#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A round toggle with its caption, drawn by the look-and-feel in a given body colour. */
class ModernToggleButton : public juce::ToggleButton
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernToggleButton(juce::Graphics&, juce::ToggleButton&, juce::Colour bodyColour,
                                            bool highlighted) = 0;
    };

    ModernToggleButton(juce::Colour bodyColour, const juce::String& name)
        : juce::ToggleButton(name), colour(bodyColour)
    {
    }

protected:
    juce::Colour colour;
};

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

    ModernToggleButton(juce::Colour bodyColour, const juce::String& name);

    juce::Colour getBodyColour() const { return colour; }

    /** Nothing under a look-and-feel without the zel and modern drawing. */
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

protected:
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernToggleButton)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A titled group panel drawn by the look-and-feel, filled or not. */
class ModernGroupComponent : public juce::GroupComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernGroupComponentOutline(bool fill, juce::Graphics&, int width, int height,
                                                     const juce::String& title, const juce::Justification&,
                                                     juce::GroupComponent&) = 0;
    };

    ModernGroupComponent(bool filled, const juce::String& name, const juce::String& text);

    bool isFilled() const { return fill; }

    /** Nothing under a look-and-feel without the zel and modern drawing. */
    void paint(juce::Graphics&) override;

protected:
    bool fill;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernGroupComponent)
};

#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The shade laid over the edge of a scrolled view to show there is more beyond. It takes no
    mouse clicks, so the content below stays usable. */
class ViewPortFadeOverlay : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawViewPortOverlay(juce::Graphics&, juce::ColourGradient&) = 0;
    };

    static constexpr int shadeWidth = 25;

    ViewPortFadeOverlay();

    const juce::ColourGradient& getGradient() const { return gradient; }

    void paint(juce::Graphics&) override;

private:
    juce::ColourGradient gradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewPortFadeOverlay)
};

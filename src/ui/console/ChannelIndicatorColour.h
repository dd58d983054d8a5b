#pragma once

#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The stripe at the top of a strip in the colour of the mix the console shows; switching the
    mix crossfades it to the new colour in five 50 ms steps. */
class ChannelIndicatorColour : public CustomLookAndFeelComponent, private juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The stripe in the given colour; the gradient is the control's fade, the int its width. */
        virtual void drawChannelColourIndicator(juce::Graphics&, ChannelIndicatorColour&,
                                                juce::ColourGradient&, juce::Colour, int width) = 0;
        /** The stripe's thickness in pixels. */
        virtual int getChannelColourIndicatorStripeWidth() = 0;
    };

    static constexpr int stepMs = 50;
    static constexpr double stepProgress = 0.2;

    explicit ChannelIndicatorColour(const juce::String& componentName = "Channel Indicator Colour",
                                    int mixView = 0);
    ~ChannelIndicatorColour() override;

    /** Moves to the colour of the mix, at once or with the crossfade from the colour shown now. */
    void setMixNodeView(int mix, bool animate);

    /** The look-and-feel's stripe thickness, 0 under one that draws no stripe. */
    int getStripeWidth() const;

    void paint(juce::Graphics&) override;

    juce::Colour getCurrentColour() const noexcept { return currentColour; }
    juce::Colour getTargetColour() const noexcept { return targetColour; }
    double getProgress() const noexcept { return progress; }
    bool isFading() const { return isTimerRunning(); }

    /** The colour id of mix view v; views past the last mix colour take the last one. */
    static int colourIdForMix(int mix);

    /** One step of the crossfade; the timer calls it, and tests may too. */
    void timerCallback() override;

private:
    juce::Colour colourOfMix(int mix) const;
    void updateGlow();

    double progress = 1.0;
    juce::Colour currentColour;
    juce::Colour targetColour;
    juce::ColourGradient glowGradient;
    juce::ColourGradient transitionGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelIndicatorColour)
};

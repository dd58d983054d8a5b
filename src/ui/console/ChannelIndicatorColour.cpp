#include "ui/console/ChannelIndicatorColour.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
constexpr float glowAlpha = 0.25f;
constexpr int lastMixColourId = CustomColourIds::mix5ColourId;
} // namespace

ChannelIndicatorColour::ChannelIndicatorColour(const juce::String& componentName, int mixView)
    : CustomLookAndFeelComponent(componentName),
      glowGradient(juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, 80.0f,
                   false),
      transitionGradient(juce::Colours::transparentBlack, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f,
                         1.0f, false)
{
    setInterceptsMouseClicks(false, false);
    currentColour = targetColour = colourOfMix(mixView);
    progress = 1.0;
    updateGlow();
    repaint();
}

ChannelIndicatorColour::~ChannelIndicatorColour()
{
    stopTimer();
}

int ChannelIndicatorColour::colourIdForMix(int mix)
{
    // Only the first mixes have a colour of their own; anything past them would read an id that
    // no look-and-feel registers.
    return juce::jlimit(static_cast<int>(CustomColourIds::mix1ColourId), lastMixColourId,
                        CustomColourIds::mix1ColourId + mix);
}

juce::Colour ChannelIndicatorColour::colourOfMix(int mix) const
{
    // Built before it joins a window in our style, it may sit under a look-and-feel without mix colours.
    return CustomLookAndFeel::findOwnColour(*this, colourIdForMix(mix));
}

void ChannelIndicatorColour::updateGlow()
{
    glowGradient.setColour(0, currentColour.withAlpha(glowAlpha));
}

void ChannelIndicatorColour::setMixNodeView(int mix, bool animate)
{
    transitionGradient.setColour(0, currentColour);
    targetColour = colourOfMix(mix);
    transitionGradient.setColour(1, targetColour);

    // Mixes past the last colour share it: a fade to the colour already shown would only repaint.
    if (animate && targetColour != currentColour)
    {
        progress = 0.0;
        startTimer(stepMs);
        return;
    }

    stopTimer();
    progress = 1.0;
    if (currentColour != targetColour)
    {
        currentColour = targetColour;
        updateGlow();
        repaint();
    }
}

void ChannelIndicatorColour::timerCallback()
{
    progress = juce::jmin(1.0, progress + stepProgress);
    // Five steps of 0.2 add up to a hair under 1; the last one must land on the target itself.
    if (progress >= 1.0 - 1.0e-9)
    {
        progress = 1.0;
        currentColour = targetColour;
        stopTimer();
    }
    else
    {
        currentColour = transitionGradient.getColourAtPosition(progress);
    }
    updateGlow();
    repaint();
}

int ChannelIndicatorColour::getStripeWidth() const
{
    if (auto* lookAndFeel = getCustomLookAndFeel())
        return lookAndFeel->getChannelColourIndicatorStripeWidth();
    return 0;
}

void ChannelIndicatorColour::paint(juce::Graphics& g)
{
    if (auto* lookAndFeel = getCustomLookAndFeel())
        lookAndFeel->drawChannelColourIndicator(g, *this, glowGradient, currentColour, getWidth());
}

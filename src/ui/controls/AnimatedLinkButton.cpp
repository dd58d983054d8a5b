/*
 * Draws a bracket with a button at its centre and animates each change of the linked state. A
 * click only calls the owner's callback; the owner answers with setState(), which resets the
 * progress and starts the timer. Each tick advances the progress and repaints, and paint() derives
 * the fade or the white band from it.
 */
#include "ui/controls/AnimatedLinkButton.h"

#include <ZelBinaryData.h>

#include "ui/lookandfeel/SharedWidgetDrawing.h"

AnimatedLinkButton::AnimatedLinkButton(const juce::String& name, juce::Colour buttonColour)
    : button(name + " button", buttonColour, 0, true)
{
    button.setButtonText({});
    button.addShape(createChainLinkShape(), false);
    button.setOutline(0.0f);
    button.setClickingTogglesState(false);
    button.onClick = [this]
    {
        if (onLinkButtonClicked != nullptr)
            onLinkButtonClicked();
    };
    addAndMakeVisible(button);
}

AnimatedLinkButton::~AnimatedLinkButton()
{
    stopTimer();
}

juce::Path AnimatedLinkButton::createChainLinkShape()
{
    return SharedWidgetDrawing::createEmbeddedShape(
        ZelBinaryData::ChainLink_svg, ZelBinaryData::ChainLink_svgSize, {0.25f, 0.25f, 0.5f, 0.5f});
}

void AnimatedLinkButton::setState(bool shouldBeLinked, juce::NotificationType notification)
{
    // Setting the same state again must not restart the animation or notify anybody.
    if (shouldBeLinked == linked)
        return;

    // Stored before the button is toggled, so a callback set off by the notification already reads
    // the new state.
    linked = shouldBeLinked;
    button.setToggleState(linked, notification);
    progress = 0.0f;
    button.setDescription(linked ? "linked" : "not linked");
    startTimerHz(animationHz);
    repaint();
}

void AnimatedLinkButton::timerCallback()
{
    // Nine steps at 30 Hz make about 0.3 seconds. The sum may miss 1 by a rounding error, so the
    // step past 1 is clamped and the progress ends at exactly 1. If it was there already, the
    // timer stops without another repaint.
    const float next = progress + 1.0f / 9.0f;
    if (next > 1.0f)
    {
        stopTimer();
        if (progress == 1.0f)
            return;
    }
    progress = juce::jmin(next, 1.0f);
    repaint();
}

void AnimatedLinkButton::resized()
{
    const int side = static_cast<int>(static_cast<float>(getHeight()) * 0.7f);
    button.setBounds(getLocalBounds().withSizeKeepingCentre(side, side));
}

void AnimatedLinkButton::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    // The ends are rounded with radius r, and k sets the curve's control points 0.45 r from the
    // corner, which comes close to a quarter circle. At a height of 20, r is 10 and k is 4.5.
    const float r = h / 2.0f, k = 0.45f * r;
    const juce::Colour grey(bracketGreyArgb);

    juce::Path bracket;
    bracket.startNewSubPath(w, 0.0f);
    bracket.cubicTo(w, r - k, w - k, r, w - r, r);
    bracket.lineTo(r, r);
    bracket.cubicTo(k, r, 0.0f, r - k, 0.0f, 0.0f);

    // Unlinking fades from white to grey over the first 40 % of the animation.
    g.setColour(linked
                    ? grey
                    : grey.interpolatedWith(juce::Colours::white, 1.0f - juce::jmin(1.0f, 2.5f * progress)));
    g.strokePath(bracket, juce::PathStrokeType(1.0f));

    if (linked)
    {
        // The clip narrows from both sides: at a width of 100 and progress 0.5 the margin is 25,
        // leaving a white band 50 wide over the grey bracket. At progress 1 the margin is 0.
        const int margin = static_cast<int>((1.0f - progress) * w / 2.0f);
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(margin, 0, getWidth() - 2 * margin, getHeight());
        g.setColour(juce::Colours::white);
        g.strokePath(bracket, juce::PathStrokeType(1.0f));
    }
}

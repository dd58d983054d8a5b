#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"

/** The link bracket between two channels of the compact panel, with a chain-link button in its
    middle. Linking draws a white band that widens from the middle; unlinking fades the bracket
    from white to grey. The button does not toggle itself: the owner sets the state. */
class AnimatedLinkButton : public juce::Component, private juce::Timer
{
public:
    static constexpr int animationHz = 30;
    static constexpr juce::uint32 bracketGreyArgb = 0xff3e3e3e;

    AnimatedLinkButton(const juce::String& name, juce::Colour buttonColour);
    ~AnimatedLinkButton() override;

    std::function<void()> onLinkButtonClicked;

    /** Only on a change: sets the button, its description and starts the animation. */
    void setState(bool shouldBeLinked, juce::NotificationType notification);
    bool getState() const { return linked; }
    bool getToggleState() const { return button.getToggleState(); }
    IlluminatedButton& getLinkButton() { return button; }

    /** 0 when a change starts, 1 when its animation is over. */
    float getAnimationProgress() const { return progress; }
    bool isAnimating() const { return isTimerRunning(); }

    /** One animation step, as the timer gives it. */
    void timerCallback() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    /** The chain link of ChainLink.svg fitted into the unit square's middle half. */
    static juce::Path createChainLinkShape();

private:
    IlluminatedButton button;
    bool linked = false;
    float progress = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AnimatedLinkButton)
};

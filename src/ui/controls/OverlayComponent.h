#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"

/** A full-window page laid over a window's content: a tint fades in over a frozen picture of the
    content, a back arrow shows, and every meter of the program pauses while it is up.

    The owner keeps it on top of the content (a sibling, not a child of it). Each overlay
    remembers whether it paused the meters and gives that pause back exactly once: at the end of
    its fade-out, or when it is destroyed while up. */
class OverlayComponent : public juce::Component, public ModifierKeyButton::Listener, private juce::Timer
{
public:
    static constexpr int fadeIntervalMs = 25;
    static constexpr int fadeSteps = 10;

    /** The background is the content covered; it is not owned and may be null. */
    OverlayComponent(juce::Component* background, juce::Colour tintColour);
    ~OverlayComponent() override;

    /** Adds the back arrow; until then a click reaches nobody. */
    void setBackButtonCallback(std::function<void()> callback);
    /** Told the active flag at the end of every fade, or at once without a background. */
    void setActiveStateChangedCallback(std::function<void(bool)> callback);

    void setActive(bool shouldBeActive);
    bool isActive() const { return active; }

    /** 0 clear … 1 fully tinted; the back arrow's alpha follows it. */
    double getFadeLevel() const { return static_cast<double>(fadeStep) / fadeSteps; }
    bool isFading() const { return isTimerRunning(); }
    /** Whether this overlay holds one of the meter clock's pauses. */
    bool isHoldingMeterPause() const { return pausedMeters; }
    IlluminatedButton& getBackButton() { return backButton; }

    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    /** One fade step, as the timer gives it. */
    void timerCallback() override;
    void paint(juce::Graphics&) override;
    void resized() override {}

    static juce::Path createBackArrowShape();

private:
    void releaseBackground();

    IlluminatedButton backButton;
    juce::ColourGradient tintGradient;
    std::function<void()> onBack;
    std::function<void(bool)> onActiveStateChanged;
    juce::Component::SafePointer<juce::Component> background;
    int fadeStep = 0;
    bool active = false;
    bool pausedMeters = false;
    bool bufferedBackground = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlayComponent)
};

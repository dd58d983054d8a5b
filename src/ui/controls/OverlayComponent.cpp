/*
 * Fades a tinted page in and out over a picture of the background component. setActive() sets the
 * flag and starts the timer; each tick moves fadeStep by one towards its end, and the last one
 * stops the timer and tells the owner. The meter pause and the background's buffering are taken
 * when the page goes up and held until the fade-out is complete. Without a background there is no
 * fade: the owner is told at once and paint() fills black.
 */
#include "ui/controls/OverlayComponent.h"

#include "ui/controls/MeterTimer.h"

OverlayComponent::OverlayComponent(juce::Component* backgroundComponent, juce::Colour tintColour)
    : juce::Component("Overlay Component"),
      backButton("Overlay Back Button", juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                 juce::Colours::white, 0, true),
      tintGradient(juce::Colours::transparentBlack, 0.0f, 0.0f, tintColour, 0.0f, 1.0f, false),
      background(backgroundComponent)
{
    backButton.setClickingTogglesState(false);
    backButton.addShape(createBackArrowShape(), true);
    backButton.setOutline(2.0f);
    backButton.setDescription("Toggle this button to return to the mixer window");
    backButton.setAlpha(0.0f);
    // Opaque obliges paint() to cover the whole area, hence its black fills where the background
    // does not reach.
    setOpaque(true);
}

OverlayComponent::~OverlayComponent()
{
    stopTimer();
    backButton.removeListener(this);
    releaseBackground();
}

juce::Path OverlayComponent::createBackArrowShape()
{
    juce::Path arrow;
    // Unit-square coordinates: first the head with its tip at (0.1, 0.5), then the shaft from that
    // tip to the right.
    arrow.startNewSubPath(0.4f, 0.2f);
    arrow.lineTo(0.1f, 0.5f);
    arrow.lineTo(0.4f, 0.8f);
    arrow.startNewSubPath(0.1f, 0.5f);
    arrow.lineTo(0.9f, 0.5f);
    return arrow;
}

void OverlayComponent::setBackButtonCallback(std::function<void()> callback)
{
    onBack = std::move(callback);
    // A repeated call only replaces the callback, as a listener already present is not added
    // twice.
    backButton.addListener(this);
    backButton.setBorderColour(juce::Colours::transparentBlack);
    backButton.setBounds(10, 10, 40, 40);
    addAndMakeVisible(backButton);
}

void OverlayComponent::setActiveStateChangedCallback(std::function<void(bool)> callback)
{
    onActiveStateChanged = std::move(callback);
}

void OverlayComponent::buttonClicked(juce::Button*, const juce::ModifierKeys&)
{
    if (onBack != nullptr)
        onBack();
}

void OverlayComponent::setActive(bool shouldBeActive)
{
    if (shouldBeActive != active)
    {
        active = shouldBeActive;
        if (active && background != nullptr)
        {
            // The flags outlast a fade-out that is still running, so going active again in the
            // middle of it takes no second pause.
            if (!pausedMeters)
            {
                MeterTimer::getInstance()->setMetersActive(false);
                pausedMeters = true;
            }
            if (!bufferedBackground)
            {
                background->setBufferedToImage(true);
                bufferedBackground = true;
            }
        }
    }

    // Also runs when the flag did not change: after a finished fade the first tick then finds
    // nothing to move and reports the state again.
    if (background != nullptr)
    {
        startTimer(fadeIntervalMs);
        return;
    }

    repaint();
    if (onActiveStateChanged != nullptr)
        onActiveStateChanged(active);
}

void OverlayComponent::timerCallback()
{
    // A full fade takes 10 steps of 25 ms, about 250 ms. A reversal counts back from where it
    // stands: turned off at step 4, the page is clear four ticks later.
    const int before = fadeStep;
    if (active && fadeStep < fadeSteps)
        ++fadeStep;
    else if (!active && fadeStep > 0)
        --fadeStep;

    if (fadeStep != before)
    {
        backButton.setAlpha(static_cast<float>(getFadeLevel()));
        repaint();
    }

    if (fadeStep != (active ? fadeSteps : 0))
        return;

    stopTimer();
    if (!active)
        releaseBackground();
    // Last: the owner may delete the overlay once it has heard that the page is gone.
    if (onActiveStateChanged != nullptr)
        onActiveStateChanged(active);
}

void OverlayComponent::releaseBackground()
{
    if (bufferedBackground)
    {
        bufferedBackground = false;
        if (background != nullptr)
            background->setBufferedToImage(false);
    }
    if (pausedMeters)
    {
        pausedMeters = false;
        // The meter clock may be gone already at shutdown; it must not be created again just to be
        // resumed.
        if (auto* meters = MeterTimer::getInstanceWithoutCreating())
            meters->setMetersActive(true);
    }
}

void OverlayComponent::paint(juce::Graphics& g)
{
    // An ancestor cannot be drawn from inside its own child: that would paint this overlay again.
    if (background == nullptr || background->isParentOf(this))
    {
        g.fillAll(juce::Colours::black);
        return;
    }

    // The background's bounds in this overlay's coordinates. An overlay 30 below the top of its
    // background gets y = -30 here, and with that as origin the picture lines up with the content.
    const auto area = getLocalArea(background, background->getLocalBounds());
    if (!area.contains(getLocalBounds()))
        g.fillAll(juce::Colours::black);
    {
        juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(area.getPosition());
        if (auto* cached = background->getCachedComponentImage())
            cached->paint(g);
        else
            background->paintEntireComponent(g, false);
    }
    // The gradient runs from clear to the tint, so step 5 looks up the colour at 0.5, half way.
    g.fillAll(tintGradient.getColourAtPosition(getFadeLevel()));
}

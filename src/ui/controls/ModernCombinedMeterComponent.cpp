/*
 * Levels and clip reports come in through two separate paths. A level goes straight to the bar and
 * also raises heldPeak, which a timer copies into the label and then resets, stopping once nothing
 * changes. A clip report flips the clipped flag, which paint hands to the look-and-feel, and the
 * same flag is echoed in an invisible button that takes clicks and serves screen readers. Flag,
 * button state and repaint have to change together, or the picture and the spoken state drift
 * apart.
 */
#include "ui/controls/ModernCombinedMeterComponent.h"

#include "app/ShellHost.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
constexpr int clipBandHeight = 25;
constexpr int clipIndicatorHeight = 9;
constexpr int readoutHeight = 28;
constexpr int sideInset = 4;
} // namespace

ModernCombinedMeterComponent::ModernCombinedMeterComponent(std::function<void()> clearAllCallback,
                                                           bool showLevelReadout)
    : CustomLookAndFeelComponent("Modern Combined Meter Component"), clearAll(std::move(clearAllCallback)),
      readoutShown(showLevelReadout)
{
    levelLabel.setFont(juce::Font(10.0f, juce::Font::plain));
    levelLabel.setJustificationType(juce::Justification::centred);
    levelLabel.setEditable(false, false, false);
    levelLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    applyLabelColour();

    clipButton = std::make_unique<juce::ToggleButton>();
    // The indicator mirrors the model's clip flag, so a click must not flip it on its own.
    clipButton->setClickingTogglesState(false);
    // The click callback carries no mouse event, so the alt key is read from the live keyboard
    // state.
    clipButton->onClick = [this]
    {
        clearClipIndicator(juce::ModifierKeys::getCurrentModifiersRealtime().isAltDown());
    };
    // Fully transparent, yet still clickable and visible to accessibility; the lit indicator
    // itself is drawn in paint.
    clipButton->setAlpha(0.0f);
    clipButton->setTitle(channelName + " clipping indicator");

    addAndMakeVisible(*clipButton);
    addAndMakeVisible(meter);
    // Added hidden, so the label is laid out in every case and shown only on request.
    addChildComponent(levelLabel);
    if (readoutShown)
    {
        levelLabel.setVisible(true);
        levelLabel.setAccessible(false);
    }
    setOpaque(true);
}

ModernCombinedMeterComponent::~ModernCombinedMeterComponent()
{
    stopTimer();
}

void ModernCombinedMeterComponent::setMeterValue(float levelDb)
{
    meter.setMeterValue(levelDb);
    // Keeps the loudest value between two ticks, so a short burst is not lost to a quieter level
    // that follows it.
    heldPeak = juce::jmax(heldPeak, static_cast<double>(levelDb));

    // The readout clock rests while the level stays what the readout shows.
    if (readoutShown && !isTimerRunning() && static_cast<double>(levelDb) != lastShown)
        startTimer(readoutMs);
}

void ModernCombinedMeterComponent::timerCallback()
{
    // If levels stop after -12.7, the first tick shows "-12" (the cast cuts toward zero), the next
    // shows "-128", and the one after finds nothing new and stops the timer.
    if (heldPeak != lastShown)
    {
        levelLabel.setText(juce::String(static_cast<int>(heldPeak)), juce::dontSendNotification);
        lastShown = heldPeak;
    }
    else
    {
        stopTimer();
    }
    // Each tick starts a new window; without this reset the readout could only rise.
    heldPeak = ModernMeterComponent::silenceDb;
}

void ModernCombinedMeterComponent::setMeterPeak(MixerModel::PeakStatus status)
{
    // Only a change of state acts, so repeated clip reports announce once. After a click has
    // cleared the indicator, the next PEAK_CLIP lights and announces it again.
    if (status == MixerModel::PEAK_CLIP && !clipped)
    {
        clipped = true;
        repaint();
        if (getAccessibilityHandler() != nullptr)
            if (auto* announcer = quorvel::ShellHost::getAccessibilityModelAnnouncer())
                announcer->addGenericAnnouncementToQueue(channelName + " is clipping");
        // Without dontSendNotification the button would run onClick, which clears the indicator
        // just lit.
        clipButton->setToggleState(true, juce::dontSendNotification);
        clipButton->setDescription("on");
    }
    else if (status == MixerModel::PEAK_CLEARED && clipped)
    {
        clipped = false;
        clipButton->setToggleState(false, juce::dontSendNotification);
        clipButton->setDescription("off");
        repaint();
    }
}

void ModernCombinedMeterComponent::clearClipIndicator(bool allChannels)
{
    if (allChannels)
    {
        if (clearAll)
            clearAll();
        return;
    }

    clipButton->setDescription(channelName + " clipping indicator off");
    clipButton->setToggleState(false, juce::dontSendNotification);
    clipped = false;
    repaint();
}

void ModernCombinedMeterComponent::mouseDown(const juce::MouseEvent& event)
{
    // Handles presses that land on the cell itself rather than on a child, with the same alt rule
    // as the button.
    clearClipIndicator(event.mods.isAltDown());
}

void ModernCombinedMeterComponent::setChannelName(const juce::String& name)
{
    channelName = name;
    clipButton->setName(name);
    clipButton->setTitle(name + " clipping indicator");
    clipButton->setDescription(name + " clipping indicator off");
}

void ModernCombinedMeterComponent::prepareForAnimating(bool shouldAnimate)
{
    // The early return relies on animating starting false, which matches the opaque state set in
    // the constructor.
    if (shouldAnimate == animating)
        return;

    animating = shouldAnimate;
    setOpaque(!animating);
    meter.setOpaque(!animating);
}

void ModernCombinedMeterComponent::paint(juce::Graphics& g)
{
    if (auto* lnf = getCustomLookAndFeel())
        lnf->drawCombinedMeterComponent(g, *this, clipArea, clipped);
}

void ModernCombinedMeterComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight();

    const int band = juce::jmin(clipBandHeight, height);
    // In a 40 by 200 cell the indicator is 32 by 9 at (4, 8), the meter runs from y 25 to 172 and
    // the label fills the last 28 pixels.
    clipArea = {sideInset, (band - clipIndicatorHeight) / 2, juce::jmax(0, width - 2 * sideInset),
                clipIndicatorHeight};
    clipButton->setBounds(clipArea);

    const int labelHeight = juce::jmin(readoutHeight, height);
    levelLabel.setBounds(0, height - labelHeight, width, labelHeight);

    // The readout's band stays free even when the readout is hidden.
    const int below = height - band;
    // In a cell too low for both bands the meter shrinks to zero height, never below.
    meter.setBounds(sideInset, band, juce::jmax(0, width - 2 * sideInset),
                    below - juce::jmin(readoutHeight, below));
}

void ModernCombinedMeterComponent::lookAndFeelChanged()
{
    applyLabelColour();
}

void ModernCombinedMeterComponent::parentHierarchyChanged()
{
    applyLabelColour();
}

void ModernCombinedMeterComponent::applyLabelColour()
{
    // The lookup starts at this component and depends on its look-and-feel and parents, so it is
    // repeated whenever either changes. The label's present colour is the fallback.
    levelLabel.setColour(juce::Label::textColourId,
                         CustomLookAndFeel::findOwnColour(*this, CustomColourIds::secondaryTextColourId,
                                                          levelLabel.findColour(juce::Label::textColourId)));
}

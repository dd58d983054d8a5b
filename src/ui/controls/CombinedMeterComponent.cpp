/*
 * Passes levels to the bar and peak states to the lamp, and shows the highest level between two
 * timer ticks as a number. setMeterValue() raises the held peak and starts the timer;
 * timerCallback() prints the peak, resets it and stops the timer after an interval without levels.
 */
#include "ui/controls/CombinedMeterComponent.h"

#include "ui/lookandfeel/ClassicTypefaces.h"

CombinedMeterComponent::CombinedMeterComponent() : juce::Component("Combined Meter")
{
    levelLabel.setFont(juce::Font(ClassicTypefaces::zurichName, 9.0f, juce::Font::plain));
    levelLabel.setJustificationType(juce::Justification::centred);
    levelLabel.setColour(juce::Label::textColourId, juce::Colours::white);

    addAndMakeVisible(meter);
    addAndMakeVisible(lamp);
    addAndMakeVisible(levelLabel);
    setSize(27, 200);
}

CombinedMeterComponent::~CombinedMeterComponent()
{
    stopTimer();
}

void CombinedMeterComponent::setMeterValue(double levelDb)
{
    meter.setValue(levelDb);
    if (levelDb > heldPeak)
        heldPeak = levelDb;

    // The readout runs only while levels come in; a quiet period shows "-128" and stops it.
    levelArrived = true;
    // Starting a running timer again would restart its interval, and steady levels could then put
    // off the readout for good.
    if (!isTimerRunning())
        startTimer(readoutIntervalMs);
}

void CombinedMeterComponent::setPeak(MixerModel::PeakStatus status)
{
    lamp.setValue(status);
}

void CombinedMeterComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void CombinedMeterComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void CombinedMeterComponent::clearAllPeaks()
{
    listeners.call([](Listener& listener) { listener.clearAllPeaksRequested(); });
}

void CombinedMeterComponent::timerCallback()
{
    // Truncated toward zero, as it came; only held to what an int can carry.
    const double shown = juce::jlimit(-1.0e6, 1.0e6, heldPeak);
    // The cast drops the fraction: -17.8 shows as -17.
    levelLabel.setText(juce::String((int)shown), juce::dontSendNotification);
    heldPeak = MeterComponent::silenceDb;

    // The tick after the last level still finds the flag set; the next one prints the silence
    // value and stops.
    if (!levelArrived)
        stopTimer();
    levelArrived = false;
}

void CombinedMeterComponent::resized()
{
    // At the initial width of 27 this is 13 - 8 = 5, so the 17 wide lamp spans 5 to 22.
    const int left = getWidth() / 2 - 8;
    meter.setBounds(left, 13, MeterComponent::meterWidth, MeterComponent::meterHeight);
    lamp.setBounds(left, 0, 17, 11);
    levelLabel.setBounds(0, getHeight() - 29, 27, 24);
}

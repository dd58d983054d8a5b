/*
 * Builds a fixed row of meter cells and forwards values, peaks and names to them by channel index.
 * Layout stores the area that painting later hands to the look-and-feel, so the background follows
 * the last resize.
 */
#include "ui/controls/MeterGroupComponent.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
constexpr int margin = 3;
} // namespace

MeterGroupComponent::MeterGroupComponent(int count, const std::function<void()>& clearAllCallback,
                                         const juce::StringArray& channelNames)
    : CustomLookAndFeelComponent("Multi Channel Meters Component")
{
    jassert(count >= 1);
    for (int i = 0; i < count; ++i)
    {
        auto* meter = meters.add(new ModernCombinedMeterComponent(clearAllCallback, true));
        meter->setChannelName(channelNames[i]);
        addAndMakeVisible(meter);
    }
}

MeterGroupComponent::~MeterGroupComponent() = default;

ModernCombinedMeterComponent* MeterGroupComponent::meterAt(int channel) const
{
    // A strip asking for a channel it does not have is a fault of the strip; the row stays as it is.
    jassert(juce::isPositiveAndBelow(channel, meters.size()));
    // OwnedArray gives a null pointer for an index out of range, which is why each forwarding
    // method tests the result; the assertion acts in debug builds only.
    return meters[channel];
}

void MeterGroupComponent::setMeterValue(int channel, float levelDb)
{
    if (auto* meter = meterAt(channel))
        meter->setMeterValue(levelDb);
}

void MeterGroupComponent::setMeterPeak(int channel, MixerModel::PeakStatus status)
{
    if (auto* meter = meterAt(channel))
        meter->setMeterPeak(status);
}

void MeterGroupComponent::setChannelName(int channel, const juce::String& name)
{
    if (auto* meter = meterAt(channel))
        meter->setChannelName(name);
}

void MeterGroupComponent::paint(juce::Graphics& g)
{
    if (auto* lnf = getCustomLookAndFeel())
        lnf->drawMeterGroup(g, *this, meterArea);
}

void MeterGroupComponent::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    meterArea = {0, margin, width, juce::jmax(0, height - 7)};

    // Leaving here keeps the division below from dividing by zero; the area is already set, so an
    // empty row still has its background.
    if (meters.isEmpty())
        return;

    const int meterHeight = juce::jmax(0, height - 7);
    int remaining = juce::jmax(0, width - 2 * margin);
    // Whole pixels only: a width of 47 with two meters leaves 41, so each gets 20, at x 3 and 23,
    // and one spare pixel stays at the right.
    const int each = remaining / meters.size();
    int x = margin;
    for (auto* meter : meters)
    {
        const int w = juce::jmin(each, remaining);
        meter->setBounds(x, margin, w, meterHeight);
        x += w;
        remaining -= w;
    }
}

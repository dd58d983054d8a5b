#pragma once

#include <functional>

#include "ui/controls/ModernCombinedMeterComponent.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** The row of meters of a mono or stereo channel strip: one meter cell per channel, side by side. */
class MeterGroupComponent : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The background of the row; the rectangle is the group's meter area. */
        virtual void drawMeterGroup(juce::Graphics&, MeterGroupComponent&,
                                    juce::Rectangle<int> meterArea) = 0;
    };

    /** Cells for count channels, named from the array (empty names where it is shorter), each with
        its own copy of the callback and its readout shown. A count below 1 builds none. */
    MeterGroupComponent(int count, const std::function<void()>& clearAllCallback,
                        const juce::StringArray& channelNames);
    ~MeterGroupComponent() override;

    /** Per channel; an index outside the cells is ignored. */
    void setMeterValue(int channel, float levelDb);
    void setMeterPeak(int channel, MixerModel::PeakStatus status);
    void setChannelName(int channel, const juce::String& name);

    int getNumMeters() const { return meters.size(); }
    ModernCombinedMeterComponent* getMeter(int channel) const { return meters[channel]; }
    juce::Rectangle<int> getMeterArea() const { return meterArea; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    ModernCombinedMeterComponent* meterAt(int channel) const;

    juce::Rectangle<int> meterArea;
    juce::OwnedArray<ModernCombinedMeterComponent> meters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterGroupComponent)
};

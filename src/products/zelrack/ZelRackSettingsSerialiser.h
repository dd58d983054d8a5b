#pragma once

#include "model/VyxTypes.h"
#include "products/SettingsSerialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Writes the ZEL 16's "device" element: mixer (inputs, outputs, monitor controller), system
    (optical modes, output routing, preferred clock), preamplifier inputs and the loop-back source. */
class ZelRackSettingsSerialiser : public SettingsSerialiser
{
public:
    explicit ZelRackSettingsSerialiser(const QuorvelInterface& interfaceToSave)
        : quorvelInterface(interfaceToSave)
    {
    }

    void serialiseDeviceSettings(juce::XmlElement& device) override;
    void serialiseDriverSettings(juce::XmlElement&) override {}

    void serialiseMixerSettings(juce::XmlElement& device);
    void serialiseMixerInputsSettings(juce::XmlElement& mixer);
    void serialiseMixerInputSettings(juce::XmlElement& input, const InputChannelModel& channel);
    void serialiseMixerOutputsSettings(juce::XmlElement& mixer);
    void serialiseMixerOutputSettings(juce::XmlElement& output, const MixerOutputChannelModel& channel);
    void serialiseMonitorControllerSettings(juce::XmlElement& mixer);
    void serialiseSystemSettings(juce::XmlElement& device);
    void serialiseSystemRoutingSettings(juce::XmlElement& system, const RoutingModel& routing, int pair);
    void serialiseInputSettings(juce::XmlElement& device);

    /** The file's word for a routing source. */
    static juce::String routingSourceText(const VyxTypes::RoutingSource& source);

private:
    const QuorvelInterface& quorvelInterface;
};

} // namespace Product

#pragma once

#include "products/SettingsSerialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Writes the ZEL 8's "device" element: mixer (artist mix, inputs, outputs), an empty system
    element, preamplifier inputs and the loop-back source. */
class Zel8SettingsSerialiser : public SettingsSerialiser
{
public:
    explicit Zel8SettingsSerialiser(const QuorvelInterface& interfaceToSave)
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
    void serialiseMonitorControllerSettings(juce::XmlElement&) {}
    void serialiseSystemSettings(juce::XmlElement& device);
    void serialiseSystemRoutingSettings(juce::XmlElement&, const RoutingModel&, int) {}
    void serialiseInputSettings(juce::XmlElement& device);

private:
    const QuorvelInterface& quorvelInterface;
};

} // namespace Product

#pragma once

#include "products/SettingsDeserialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Applies a ZEL 8 "device" element: the artist mix first, then the mixer inputs and outputs, the
    preamplifier inputs and the loop-back source. Unreadable values are left alone, foreign
    channels and indexes skipped. */
class Zel8SettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit Zel8SettingsDeserialiser(QuorvelInterface& interfaceToRestore)
        : quorvelInterface(interfaceToRestore)
    {
    }

    void deserialiseDeviceSettings(const juce::XmlElement& device, bool restoringState) override;
    void deserialiseDriverSettings(const juce::XmlElement&) override {}

    void restoreMixerSettings(const juce::XmlElement& mixer);
    void restoreMixerInputsSettings(const juce::XmlElement& mixer);
    void restoreMixerInputSettings(const juce::XmlElement& input, InputChannelModel& channel,
                                   int channelNumber);
    void restoreMixerOutputsSettings(const juce::XmlElement& mixer);
    void restoreMixerOutputSettings(const juce::XmlElement& output, MixerOutputChannelModel& channel);
    void restoreMonitorControllerSettings(const juce::XmlElement&) {}
    void restoreSystemSettings(const juce::XmlElement&) {}
    void restoreSystemRoutingSettings(const juce::XmlElement&, RoutingModel&) {}
    void restoreInputSettings(const juce::XmlElement& inputs);

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product

#pragma once

#include <optional>

#include "model/VyxTypes.h"
#include "products/SettingsDeserialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Applies a ZEL 16 "device" element through the model setters. Every value is checked on its
    own: an element naming no channel, index or pair of this device is skipped, and a value that is
    not a finite number or a known word leaves that one setting alone; the rest still restores. */
class ZelRackSettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit ZelRackSettingsDeserialiser(QuorvelInterface& interfaceToRestore)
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
    void restoreMonitorControllerSettings(const juce::XmlElement& monitorController);
    void restoreSystemSettings(const juce::XmlElement& system, bool unused);
    void restoreSystemRoutingSettings(const juce::XmlElement& routing, RoutingModel& pair);
    void restoreInputSettings(const juce::XmlElement& inputs);

    /** A stereo source word: main and alternative speakers, cues A to D, direct; else nothing. */
    static std::optional<VyxTypes::RoutingSource> stereoSourceFromText(const juce::String& text);
    /** A dual-mono side: cues A to D or direct; else nothing. */
    static std::optional<VyxTypes::RoutingSource> monoSourceFromText(const juce::String& text);

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product

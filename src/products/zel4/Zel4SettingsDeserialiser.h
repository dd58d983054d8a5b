#pragma once

#include "products/SettingsDeserialiser.h"

class InputChannelModel;
class QuorvelInterface;

namespace Product
{

/** Applies a ZEL 4 "device" element: blend mixer, loop-back mixer inputs and preamplifier inputs.
    The host-playback pairs are always linked, whatever the file says; the loop-back source is not
    restored. Unreadable values are left alone, foreign channels and indexes skipped. */
class Zel4SettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit Zel4SettingsDeserialiser(QuorvelInterface& interfaceToRestore)
        : quorvelInterface(interfaceToRestore)
    {
    }

    void deserialiseDeviceSettings(const juce::XmlElement& device, bool restoringState) override;
    void deserialiseDriverSettings(const juce::XmlElement&) override {}

    void restoreMixerInputSettings(const juce::XmlElement& input, InputChannelModel& channel,
                                   int channelNumber);
    void restoreInputSettings(const juce::XmlElement& inputs);

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product

#pragma once

#include "products/SettingsSerialiser.h"

class InputChannelModel;
class QuorvelInterface;

namespace Product
{

/** Writes the ZEL 4's "device" element: blend mixer, loop-back mixer inputs (names and mixes),
    preamplifier inputs and an empty loop-back element. */
class Zel4SettingsSerialiser : public SettingsSerialiser
{
public:
    explicit Zel4SettingsSerialiser(const QuorvelInterface& interfaceToSave)
        : quorvelInterface(interfaceToSave)
    {
    }

    void serialiseDeviceSettings(juce::XmlElement& device) override;
    void serialiseDriverSettings(juce::XmlElement&) override {}

    void serialiseMixerInputSettings(juce::XmlElement& input, const InputChannelModel& channel);
    void serialiseInputSettings(juce::XmlElement& device);

private:
    const QuorvelInterface& quorvelInterface;
};

} // namespace Product

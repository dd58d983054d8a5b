#pragma once

#include "products/MixerSettingsSerialiser.h"

class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Writes the ZEL 8's "device" element: mixer (artist mix, inputs, outputs), an empty system
    element, preamplifier inputs and the loop-back source. */
class Zel8SettingsSerialiser : public MixerSettingsSerialiser
{
public:
    explicit Zel8SettingsSerialiser(const QuorvelInterface& interfaceToSave)
        : MixerSettingsSerialiser(interfaceToSave, false)
    {
    }

    void serialiseMixerSettings(juce::XmlElement& device) override;
    void serialiseMonitorControllerSettings(juce::XmlElement&) {}
    void serialiseSystemSettings(juce::XmlElement& device) override;
    void serialiseSystemRoutingSettings(juce::XmlElement&, const RoutingModel&, int) {}
};

} // namespace Product

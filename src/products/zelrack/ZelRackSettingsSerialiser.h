#pragma once

#include "model/VyxTypes.h"
#include "products/MixerSettingsSerialiser.h"

class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Writes the ZEL 16's "device" element: mixer (inputs, outputs, monitor controller), system
    (optical modes, output routing, preferred clock), preamplifier inputs and the loop-back source. */
class ZelRackSettingsSerialiser : public MixerSettingsSerialiser
{
public:
    explicit ZelRackSettingsSerialiser(const QuorvelInterface& interfaceToSave)
        : MixerSettingsSerialiser(interfaceToSave, true)
    {
    }

    void serialiseMixerSettings(juce::XmlElement& device) override;
    void serialiseMonitorControllerSettings(juce::XmlElement& mixer);
    void serialiseSystemSettings(juce::XmlElement& device) override;
    void serialiseSystemRoutingSettings(juce::XmlElement& system, const RoutingModel& routing, int pair);

    /** The file's word for a routing source. */
    static juce::String routingSourceText(const VyxTypes::RoutingSource& source);
};

} // namespace Product

#pragma once

#include "products/MixerSettingsDeserialiser.h"

class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Applies a ZEL 8 "device" element: the artist mix first, then what every product with a full
    mixer restores. The "system" element carries nothing for the ZEL 8. */
class Zel8SettingsDeserialiser : public MixerSettingsDeserialiser
{
public:
    explicit Zel8SettingsDeserialiser(QuorvelInterface& interfaceToRestore)
        : MixerSettingsDeserialiser(interfaceToRestore, firstDawPairLeft, false)
    {
    }

    void restoreMixerSettings(const juce::XmlElement& mixer) override;
    void restoreMonitorControllerSettings(const juce::XmlElement&) {}
    void restoreSystemSettings(const juce::XmlElement&) {}
    void restoreSystemRoutingSettings(const juce::XmlElement&, RoutingModel&) {}

private:
    /** "MAC 1" and "MAC 2", the first host-playback pair. */
    static constexpr int firstDawPairLeft = 4;
};

} // namespace Product

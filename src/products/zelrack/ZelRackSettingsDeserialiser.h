#pragma once

#include <optional>

#include "model/VyxTypes.h"
#include "products/MixerSettingsDeserialiser.h"

class QuorvelInterface;
class RoutingModel;

namespace Product
{

/** Applies a ZEL 16 "device" element through the model setters: the mixer with its monitor
    controller, the system settings and what every product with a full mixer restores. A routing
    pair or source word this device does not know is left alone. */
class ZelRackSettingsDeserialiser : public MixerSettingsDeserialiser
{
public:
    explicit ZelRackSettingsDeserialiser(QuorvelInterface& interfaceToRestore)
        : MixerSettingsDeserialiser(interfaceToRestore, firstDawPairLeft, true)
    {
    }

    void restoreMixerSettings(const juce::XmlElement& mixer) override;
    void restoreMonitorControllerSettings(const juce::XmlElement& monitorController);
    void restoreSystemSettings(const juce::XmlElement& system, bool unused);
    void restoreSystemRoutingSettings(const juce::XmlElement& routing, RoutingModel& pair);

    /** A stereo source word: main and alternative speakers, cues A to D, direct; else nothing. */
    static std::optional<VyxTypes::RoutingSource> stereoSourceFromText(const juce::String& text);
    /** A dual-mono side: cues A to D or direct; else nothing. */
    static std::optional<VyxTypes::RoutingSource> monoSourceFromText(const juce::String& text);

protected:
    void restoreSystemElement(const juce::XmlElement& system) override
    {
        restoreSystemSettings(system, false);
    }

private:
    /** "MAC 1" and "MAC 2", the first host-playback pair. */
    static constexpr int firstDawPairLeft = 24;
};

} // namespace Product

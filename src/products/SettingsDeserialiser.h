#pragma once

#include <juce_core/juce_core.h>

namespace Product
{

/** Applies the "device" element of a preset or state file to the live models. */
class SettingsDeserialiser
{
public:
    virtual ~SettingsDeserialiser() = default;

    /** restoringState is true when the saved state is restored at connection, false for a preset. */
    virtual void deserialiseDeviceSettings(const juce::XmlElement& device, bool restoringState) = 0;
    virtual void deserialiseDriverSettings(const juce::XmlElement& device) = 0;
};

} // namespace Product

#pragma once

#include <juce_core/juce_core.h>

namespace Product
{

/** Writes a product's device settings into the "device" element of a preset or state file. */
class SettingsSerialiser
{
public:
    virtual ~SettingsSerialiser() = default;

    /** Appends the product's settings to the (empty) "device" element. */
    virtual void serialiseDeviceSettings(juce::XmlElement& device) = 0;
    virtual void serialiseDriverSettings(juce::XmlElement& device) = 0;
};

} // namespace Product

#pragma once

#include "usb_device/UacAudioDestinationMultipleSources.h"

namespace UacLib
{

/** A vendor extension unit, told apart by its extension code and ID. The
    adapters and the state synchroniser send their requests through the base. */
class UacExtensionUnit : public UacAudioDestinationMultipleSources
{
public:
    enum Control : uint32_t
    {
        enable = 0x03,
        cluster = 0x0C,
        underflow = 0x30,
        overflow = 0xC0
    };

    using UacAudioDestinationMultipleSources::UacAudioDestinationMultipleSources;

    uint32_t getNumOutputChannels() const override { return byteAt(7 + getNumSources()); }
    uint32_t numSourceDataIndex() const override { return 6; }
    uint32_t sourceIdDataIndex() const override { return 7; }

    uint16_t getExtensionCode() const { return wordAt(4); }
    uint32_t getChannelConfig() const { return dwordAt(8 + getNumSources()); }
    bool getControlIsPresent(Control control) const
    {
        return controlIsPresent(byteAt(13 + getNumSources()), control);
    }
    bool getControlIsWritable(Control control) const
    {
        return controlIsWritable(byteAt(13 + getNumSources()), control);
    }
    juce::String getStringDescriptor() const { return {}; }
};

} // namespace UacLib

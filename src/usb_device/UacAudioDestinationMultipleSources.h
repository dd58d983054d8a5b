#pragma once

#include "usb_device/UacAudioUnitBase.h"

namespace UacLib
{

/** A unit with several input pins (mixer and extension units). */
class UacAudioDestinationMultipleSources : public UacAudioUnitBase
{
public:
    using UacAudioUnitBase::UacAudioUnitBase;

    virtual uint32_t numSourceDataIndex() const = 0;
    virtual uint32_t sourceIdDataIndex() const = 0;

    uint8_t getNumSources() const { return byteAt(numSourceDataIndex()); }
    /** The source ID of pin index; 0 for a pin the unit does not have. */
    uint8_t getSourceIdAtIndex(uint32_t index) const;
    /** The entity feeding pin index, or null. */
    UacAudioUnitBase* getSourceAtIndex(uint32_t index) const;
    /** The sum of the output channels of the sources that are found. */
    uint32_t getNumInputChannels() const;

private:
    /** Pins whose source ID the descriptor actually holds. */
    uint32_t getNumSourcesPresent() const;
};

} // namespace UacLib

/*
 * Gives named access to the header's fields, each read from a fixed offset in the descriptor bytes
 * on every call, with nothing cached here.
 */
#pragma once

#include "usb_device/UacDescriptor.h"

namespace UacLib
{

/** The class-specific audio-control interface header. */
class UacHeader : public UacDescriptor
{
public:
    using UacDescriptor::UacDescriptor;

    uint16_t getSpecificationReleaseNumber() const { return wordAt(3); }
    uint8_t getCategory() const { return byteAt(5); }
    uint16_t getTotalLength() const { return wordAt(6); }
    uint8_t getLatencyControl() const { return static_cast<uint8_t>(byteAt(8) & 0x03); }
};

} // namespace UacLib

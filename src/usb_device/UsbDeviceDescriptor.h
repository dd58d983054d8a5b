/*
 * Gives typed access to the fields of a device descriptor at their fixed byte offsets, with
 * multi-byte fields read as little-endian.
 */
#pragma once

#include <juce_core/juce_core.h>

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** The 18-byte standard device descriptor. */
class UsbDeviceDescriptor : public UsbDescriptor
{
public:
    using UsbDescriptor::UsbDescriptor;
    // Rewraps a descriptor already read as a plain UsbDescriptor; the bytes are copied, and
    // neither length nor type is checked.
    explicit UsbDeviceDescriptor(const UsbDescriptor& other) : UsbDescriptor(other) {}

    uint16_t getUsbReleaseNumber() const { return wordAt(2); }
    uint8_t getClass() const { return byteAt(4); }
    uint8_t getSubclass() const { return byteAt(5); }
    uint8_t getProtocol() const { return byteAt(6); }
    uint8_t getMaxPacketSize() const { return byteAt(7); }
    uint16_t getVid() const { return wordAt(8); }
    uint16_t getPid() const { return wordAt(10); }
    uint16_t getDeviceReleaseNumber() const { return wordAt(12); }

    /** bcdDevice's high and low byte as decimal numbers joined by "." ("0.0" when too short). */
    juce::String getDeviceReleaseNumberString() const;

    // Offset 17 is the last of the 18 bytes, so a truncated copy reports 0 configurations.
    uint8_t getNumConfigurations() const { return byteAt(17); }

    // The descriptor carries only string indexes, not text, so these three return empty strings.
    juce::String getManufacturerName() const { return {}; }
    juce::String getProductName() const { return {}; }
    juce::String getSerialNumber() const { return {}; }
};

} // namespace UacLib

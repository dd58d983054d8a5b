/*
 * Gives typed read access to the fields of a device-qualifier descriptor; each getter reads a
 * fixed byte offset through the base class's wordAt or byteAt, so the class adds no state.
 */
#pragma once

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** The device-qualifier descriptor of a high-speed capable device. */
class UsbDeviceQualifierDescriptor : public UsbDescriptor
{
public:
    using UsbDescriptor::UsbDescriptor;
    explicit UsbDeviceQualifierDescriptor(const UsbDescriptor& other) : UsbDescriptor(other) {}

    uint16_t getUsbReleaseNumber() const { return wordAt(2); }
    uint8_t getClass() const { return byteAt(4); }
    uint8_t getSubclass() const { return byteAt(5); }
    uint8_t getProtocol() const { return byteAt(6); }
    uint8_t getMaxPacketSize() const { return byteAt(7); }
    uint8_t getNumConfigurations() const { return byteAt(8); }
};

} // namespace UacLib

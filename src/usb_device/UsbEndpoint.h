/*
 * Reads the fields of an endpoint descriptor straight from its bytes, masking out the parts that
 * share a byte. Masked values keep their bit position and are not shifted down.
 */
#pragma once

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** A standard endpoint descriptor. */
class UsbEndpoint : public UsbDescriptor
{
public:
    enum TransferType : uint8_t
    {
        control = 0,
        isochronous = 1,
        bulk = 2,
        interrupt = 3
    };

    using UsbDescriptor::UsbDescriptor;
    explicit UsbEndpoint(const UsbDescriptor& other) : UsbDescriptor(other) {}

    // The address byte holds number and direction: 0x81 gives endpoint 1 and direction 0x80, which
    // is IN.
    uint8_t getEndpointNumber() const { return static_cast<uint8_t>(byteAt(2) & 0x0F); }
    uint8_t getEndpointDirection() const { return static_cast<uint8_t>(byteAt(2) & 0x80); }
    uint8_t getTransferType() const { return static_cast<uint8_t>(byteAt(3) & 0x03); }

    /** Synchronisation and usage only mean something on an isochronous endpoint. */
    uint8_t getSynchronisationType() const
    {
        // For attributes 0x05 the transfer type is 1 (isochronous), so this gives 0x04, not 1.
        return getTransferType() == isochronous ? static_cast<uint8_t>(byteAt(3) & 0x0C) : uint8_t(0);
    }
    uint8_t getUsageType() const
    {
        return getTransferType() == isochronous ? static_cast<uint8_t>(byteAt(3) & 0x30) : uint8_t(0);
    }

    uint16_t getMaxPacketSize() const { return wordAt(4); }
    uint8_t getPollingInterval() const { return byteAt(6); }
};

} // namespace UacLib

/*
 * Reads the pitch, overrun and underrun controls and the lock delay out of the copied endpoint
 * bytes.
 */
#pragma once

#include "usb_device/UacDescriptor.h"
#include "usb_device/UasEndpoint.h"

namespace UacLib
{

/** The class-specific general descriptor of an isochronous audio data endpoint. */
class UasGeneralEndpoint : public UasEndpoint
{
public:
    // Each value is the mask of a two-bit field in byte 4, so dataOverrun covers bits 2 and 3.
    enum Control : uint32_t
    {
        pitch = 0x03,
        dataOverrun = 0x0C,
        dataUnderrun = 0x30
    };

    using UasEndpoint::UasEndpoint;

    bool getAlwaysMaxPacketSize() const { return (byteAt(3) & 0x80) != 0; }
    // Tests bit 0 of the shifted value; getControlIsWritable tests bit 1.
    bool getControlIsPresent(Control control) const
    {
        return (UacDescriptor::shiftBMDataToControl(byteAt(4), control) & 1) != 0;
    }
    bool getControlIsWritable(Control control) const
    {
        return (UacDescriptor::shiftBMDataToControl(byteAt(4), control) & 2) != 0;
    }
    uint8_t getLockDelayUnits() const { return byteAt(5); }
    uint16_t getLockDelay() const { return wordAt(6); }
};

} // namespace UacLib

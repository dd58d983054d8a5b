#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

namespace UacLib
{

/** The thin seam over one libusb device (and its handle, once opened) that the
    Linux back end uses. Results are libusb's own codes (0 or a negative
    LIBUSB_ERROR_*), so the real implementation passes them through untouched
    and a test can replay a recorded transfer log in its place. */
class LibusbDeviceBase
{
public:
    /** Where the device sits on the bus. A device is the same across rescans
        while its location and its bus address are. */
    struct Location
    {
        uint8_t busNumber = 0;
        std::vector<uint8_t> portPath;
        uint8_t address = 0;

        bool operator==(const Location& other) const
        {
            return busNumber == other.busNumber && portPath == other.portPath && address == other.address;
        }
        bool operator!=(const Location& other) const { return !(*this == other); }

        /** The deepest port path the bus has: seven tiers below the root hub. */
        static constexpr size_t maximumPortDepth = 7;

        /** The whole port location as one number, unique per port: the bus in the top
            byte, then one byte per port from the root (ports are numbered from 1, so a
            zero byte means the path ended). */
        uint64_t getLocationNumber() const;

        /** The kernel's name for the device ("1-4.2"), or "usb1" for a root hub. */
        juce::String getSystemName() const;
    };

    virtual ~LibusbDeviceBase() = default;

    virtual Location getLocation() const = 0;
    /** From the device descriptor the system keeps; no transfer. */
    virtual uint16_t getVendorId() const = 0;
    virtual uint16_t getProductId() const = 0;
    /** The product name the system reports, empty when it reports none. */
    virtual juce::String getSystemProductName() const = 0;

    virtual int open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /** One control transfer on the open handle: the byte count moved, or a negative error. */
    virtual int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index,
                                uint8_t* data, uint16_t length, unsigned int timeoutMs) = 0;
    virtual int getConfiguration(int& configurationValue) = 0;
    /** 1 when a kernel driver is bound to the interface, 0 when not, or a negative error. */
    virtual int kernelDriverActive(int interfaceNumber) = 0;
    virtual int claimInterface(int interfaceNumber) = 0;
    virtual int releaseInterface(int interfaceNumber) = 0;
};

} // namespace UacLib

#pragma once

#include "usb_device/UsbInterfaceDescriptor.h"

namespace UacLib
{

/** An interface of a device opened for exclusive use; empty when none is open. */
struct UsbInterfaceHandle
{
    int interfaceNumber = -1;

    bool isOpen() const { return interfaceNumber >= 0; }
};

/** Opening and closing single interfaces, which the firmware download needs
    beyond the sixteen device operations. A back end that supports firmware
    download implements it beside UsbDeviceImplBase. */
class UsbInterfaceAccess
{
public:
    virtual ~UsbInterfaceAccess() = default;

    /** Opens the interface with the descriptor's number (byte 2; 0 for a descriptor
        shorter than 3 bytes). 0 success, 2 failure. */
    int findAndOpenInterface(const UsbInterfaceDescriptor& descriptor, UsbInterfaceHandle& out)
    {
        return findAndOpenInterface(descriptor.getLength() >= 3 ? descriptor.getInterfaceNumber() : 0, out);
    }

    /** 0 success, 2 failure (logged as "Could not open interface"). */
    virtual int findAndOpenInterface(int interfaceNumber, UsbInterfaceHandle& out) = 0;

    /** Closes an open handle and empties it; does nothing for an empty one. Always 0. */
    virtual int closeInterface(UsbInterfaceHandle& handle) = 0;
};

} // namespace UacLib

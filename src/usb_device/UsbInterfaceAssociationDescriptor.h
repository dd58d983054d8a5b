/*
 * Reads the fields of an interface-association descriptor from fixed byte positions.
 */
#pragma once

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** The interface-association descriptor that groups a function's interfaces. */
class UsbInterfaceAssociationDescriptor : public UsbDescriptor
{
public:
    using UsbDescriptor::UsbDescriptor;
    explicit UsbInterfaceAssociationDescriptor(const UsbDescriptor& other) : UsbDescriptor(other) {}

    // A function's interfaces are numbered consecutively from here: a first interface of 1 with a
    // count of 3 covers interfaces 1 to 3.
    uint8_t getFirstInterfaceIndex() const { return byteAt(2); }
    uint8_t getInterfaceCount() const { return byteAt(3); }
    uint8_t getFunctionClass() const { return byteAt(4); }
    uint8_t getFunctionSubClass() const { return byteAt(5); }
    uint8_t getFunctionProtocol() const { return byteAt(6); }
};

} // namespace UacLib

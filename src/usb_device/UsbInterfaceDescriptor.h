/*
 * Reads the fields of an interface descriptor from fixed byte positions and names the interface
 * classes used with it.
 */
#pragma once

#include <juce_core/juce_core.h>

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** A standard interface descriptor (one alternate setting of one interface). */
class UsbInterfaceDescriptor : public UsbDescriptor
{
public:
    enum InterfaceClass : uint8_t
    {
        audioClass = 1,
        // DFU interfaces report this class, with subclass 1.
        applicationSpecificClass = 0xFE,
        vendorSpecificClass = 0xFF
    };

    using UsbDescriptor::UsbDescriptor;
    explicit UsbInterfaceDescriptor(const UsbDescriptor& other) : UsbDescriptor(other) {}

    uint8_t getInterfaceNumber() const { return byteAt(2); }
    // Alternate settings of one interface share its number, so only number and setting together
    // identify a descriptor.
    uint8_t getAlternateSetting() const { return byteAt(3); }
    uint8_t getNumEndpoints() const { return byteAt(4); }
    uint8_t getInterfaceClass() const { return byteAt(5); }
    uint8_t getInterfaceSubclass() const { return byteAt(6); }
    uint8_t getInterfaceProtocol() const { return byteAt(7); }
    juce::String getStringDescriptor() const { return {}; }
};

} // namespace UacLib

#pragma once

#include <juce_core/juce_core.h>

#include "usb_device/UsbDeviceDescriptor.h"

namespace UacLib
{

/** bcdDevice as every back end reports it from the device descriptor it read. */
namespace UsbDeviceRelease
{

/** 0 without a descriptor or when it is too short to hold bcdDevice. */
inline uint16_t getNumber(const UsbDeviceDescriptor* descriptor)
{
    if (descriptor == nullptr || descriptor->getLength() < 14)
        return 0;
    return descriptor->getDeviceReleaseNumber();
}

/** High byte, high nibble and low nibble of the low byte ("1.2.3"); empty without a
    descriptor, "0.0.0" when it is too short. */
inline juce::String getText(const UsbDeviceDescriptor* descriptor)
{
    if (descriptor == nullptr)
        return {};
    if (descriptor->getLength() < 14)
        return "0.0.0";

    const auto release = descriptor->getDeviceReleaseNumber();
    return juce::String(release >> 8) + "." + juce::String((release >> 4) & 0x0F) + "." +
           juce::String(release & 0x0F);
}

} // namespace UsbDeviceRelease

} // namespace UacLib

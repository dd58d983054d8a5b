#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{

class UsbDeviceImplBase;

/** Reads a device's string through its own back end: string descriptor 0 for
    the first language the device lists, then the string in that language. */
class UsbStringDescriptorReader
{
public:
    /** Empty for index 0 and when a request fails (logged). */
    static juce::String read(UsbDeviceImplBase& device, uint8_t index);
};

} // namespace UacLib

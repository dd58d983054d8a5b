/*
 * Formats the release number byte by byte in decimal, so 0x0123 becomes "1.35", not "1.23".
 */
#include "usb_device/UsbDeviceDescriptor.h"

namespace UacLib
{

juce::String UsbDeviceDescriptor::getDeviceReleaseNumberString() const
{
    if (!holds(0, 14))
        return "0.0";

    const auto release = getDeviceReleaseNumber();
    return juce::String(release >> 8) + "." + juce::String(release & 0xFF);
}

} // namespace UacLib

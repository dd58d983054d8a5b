/*
 * Packs a device's bus number and port path into one number, and spells them as a name.
 */
#include "usb_device/platform/LibusbDeviceBase.h"

namespace UacLib
{

uint64_t LibusbDeviceBase::Location::getLocationNumber() const
{
    // Bus 1 with ports 4 and 2 gives 0x0104020000000000; ports past the seventh are left out.
    uint64_t number = busNumber;
    for (size_t level = 0; level < maximumPortDepth; ++level)
        number = (number << 8) | (level < portPath.size() ? portPath[level] : 0u);
    return number;
}

juce::String LibusbDeviceBase::Location::getSystemName() const
{
    if (portPath.empty())
        return "usb" + juce::String(busNumber);

    juce::String name = juce::String(busNumber) + "-";
    for (size_t i = 0; i < portPath.size(); ++i)
        name << (i > 0 ? "." : "") << juce::String(portPath[i]);
    return name;
}

} // namespace UacLib

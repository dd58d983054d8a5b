#include "usb_device/platform/LibusbDeviceBase.h"

#include <algorithm>

namespace UacLib
{

uint32_t LibusbDeviceBase::Location::getLocationId() const
{
    uint32_t id = static_cast<uint32_t>(busNumber) << 24;
    int shift = 20;
    for (auto port : portPath)
    {
        if (shift < 0)
            break;
        id |= static_cast<uint32_t>(std::min<uint8_t>(port, 15)) << shift;
        shift -= 4;
    }
    return id;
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

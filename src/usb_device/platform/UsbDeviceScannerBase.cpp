/*
 * Keeps the list of published devices under one lock shared by visiting, counting, publishing and
 * withdrawing. It stores plain pointers and deletes none of them here.
 */
#include "usb_device/platform/UsbDeviceScannerBase.h"

#include <algorithm>

namespace UacLib
{

UsbDeviceScannerBase::~UsbDeviceScannerBase() = default;

void UsbDeviceScannerBase::visitDevices(const std::function<void(UsbDevice&)>& visitor) const
{
    const juce::ScopedLock sl(lock);
    // The visitor runs under the lock and must not publish or withdraw devices, which would change
    // the list during the loop.
    for (auto* device : devices)
        visitor(*device);
}

int UsbDeviceScannerBase::getNumDevices() const
{
    const juce::ScopedLock sl(lock);
    return static_cast<int>(devices.size());
}

void UsbDeviceScannerBase::publishDevice(UsbDevice* device)
{
    const juce::ScopedLock sl(lock);
    if (device != nullptr && std::find(devices.begin(), devices.end(), device) == devices.end())
        devices.push_back(device);
}

void UsbDeviceScannerBase::withdrawDevice(UsbDevice* device)
{
    const juce::ScopedLock sl(lock);
    devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

} // namespace UacLib

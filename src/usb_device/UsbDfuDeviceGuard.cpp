/*
 * Shares one device pointer between the job thread and the message thread under a mutex. Removal
 * notices clear it and are remembered, so that a later connect() by IDs does not pick a device
 * already reported gone. Watching must start before connect() can find anything, and must stop
 * before destruction.
 */
#include "usb_device/UsbDfuDeviceGuard.h"

namespace UacLib
{

UsbDfuDeviceGuard::UsbDfuDeviceGuard(UsbDevice* device_) : device(device_) {}

UsbDfuDeviceGuard::~UsbDfuDeviceGuard()
{
    jassert(watchedList == nullptr);
}

void UsbDfuDeviceGuard::startWatching(UsbDevices& list)
{
    JUCE_ASSERT_MESSAGE_THREAD
    watchedList = &list;
    list.addListener(this);

    const std::lock_guard<std::mutex> lock(mutex);
    if (device != nullptr && !list.getDevices().contains(device))
        device = nullptr;
}

void UsbDfuDeviceGuard::stopWatching()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (watchedList != nullptr)
        watchedList->removeListener(this);
    watchedList = nullptr;
}

bool UsbDfuDeviceGuard::hasDevice()
{
    const std::lock_guard<std::mutex> lock(mutex);
    return device != nullptr;
}

void UsbDfuDeviceGuard::drop()
{
    const std::lock_guard<std::mutex> lock(mutex);
    device = nullptr;
}

bool UsbDfuDeviceGuard::connect(uint16_t vendorId, uint16_t productId)
{
    const std::lock_guard<std::mutex> lock(mutex);
    device = nullptr;
    if (watchedList == nullptr)
        return false;

    // The list can still hold a device whose removal has just been announced, so those are
    // skipped.
    for (auto* candidate : watchedList->getDevices(vendorId, productId))
        if (removedSinceWatching.count(candidate) == 0)
        {
            device = candidate;
            return true;
        }
    return false;
}

void UsbDfuDeviceGuard::deviceAdded(UsbDevice* added)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // A new device object may be allocated at the address of a removed one; without this,
    // connect() would pass it over.
    removedSinceWatching.erase(added);
}

void UsbDfuDeviceGuard::deviceRemoved(UsbDevice* removed)
{
    const std::lock_guard<std::mutex> lock(mutex);
    removedSinceWatching.insert(removed);
    if (removed == device)
        device = nullptr;
}

} // namespace UacLib

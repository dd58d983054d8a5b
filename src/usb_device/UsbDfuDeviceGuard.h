#pragma once

#include <mutex>
#include <set>

#include "usb_device/UsbDevices.h"

namespace UacLib
{

/** The device a firmware job works on, as the device list sees it.

    The list destroys a device's back end right after it has told its listeners
    that the device left, on the message thread, while the job thread may be in
    the middle of a request to it. The guard listens to the list and runs each of
    the job's device calls under a lock that the removal notice takes too: the
    notice waits for a request in flight, and once it has passed, the job finds
    no device and fails instead of touching freed memory. */
class UsbDfuDeviceGuard final : public UsbDevices::Listener
{
public:
    explicit UsbDfuDeviceGuard(UsbDevice* device);
    ~UsbDfuDeviceGuard() override;

    /** Message thread: starts listening to the list. The device is dropped at once
        when the list no longer holds it. */
    void startWatching(UsbDevices& list);
    /** Message thread: stops listening. */
    void stopWatching();
    bool isWatching() const { return watchedList != nullptr; }

    /** Runs function(UsbDevice*) with the device while the list still holds it and
        returns its result; 2 when the device has left (or was dropped). */
    template <typename Function> int use(Function&& function)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (device == nullptr)
            return 2;
        return function(device);
    }

    bool hasDevice();
    /** Forgets the device (it is about to leave the bus). */
    void drop();
    /** Takes the first listed device with these IDs that has not been reported
        removed; false when there is none. */
    bool connect(uint16_t vendorId, uint16_t productId);

    void deviceAdded(UsbDevice* added) override;
    void deviceRemoved(UsbDevice* removed) override;

private:
    std::mutex mutex;
    UsbDevice* device;
    std::set<UsbDevice*> removedSinceWatching;
    UsbDevices* watchedList = nullptr;

    JUCE_DECLARE_NON_COPYABLE(UsbDfuDeviceGuard)
};

} // namespace UacLib

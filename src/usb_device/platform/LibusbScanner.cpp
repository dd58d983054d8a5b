/*
 * Compares the bus with the device list, then builds and announces devices that are new and
 * withdraws and destroys those that are gone. start makes the first list, then starts hot-plug and
 * the thread; run and the hot-plug callback only ask for an async update, which brings the work to
 * rescan on the message thread. The device list and owner belong to that thread, while
 * lastSeenKeys passes to the event thread once it starts. The destructor stops both sources of
 * updates before it empties the list.
 */
#include "usb_device/platform/LibusbScanner.h"

#include <algorithm>

#include "usb_device/UsbDevices.h"
#include "usb_device/platform/LibusbBus.h"

namespace UacLib
{

LibusbScanner::LibusbScanner(std::unique_ptr<LibusbBusBase> bus_) : LibusbScanner(std::move(bus_), Options())
{
}

LibusbScanner::LibusbScanner(std::unique_ptr<LibusbBusBase> bus_, Options options_)
    : juce::Thread("USB hot-plug"), bus(std::move(bus_)), options(options_)
{
}

LibusbScanner::~LibusbScanner()
{
    signalThreadShouldExit();
    bus->interruptEvents();
    // Woken from its event wait, the thread ends after what it is doing; it is never killed, which
    // could leave libusb's locks held.
    stopThread(-1);
    bus->stopHotplug();
    // With the thread ended and hot-plug stopped nothing can post another update, so this cancel
    // is final.
    cancelPendingUpdate();

    // Destroyed with the list itself: no listener is told.
    for (auto& device : devices)
        withdrawDevice(device->getUsbDevice());
    devices.clear();
}

void LibusbScanner::start(UsbDevices& owner_)
{
    owner = &owner_;
    rescan();

    // Filled and sorted before startThread, so the event thread can own the keys afterwards
    // without a lock.
    lastSeenKeys.clear();
    for (auto& device : devices)
        lastSeenKeys.push_back(keyOf(device->getLocation()));
    std::sort(lastSeenKeys.begin(), lastSeenKeys.end());

    if (bus->hasHotplug())
        hotplugActive = bus->startHotplug([this] { triggerAsyncUpdate(); });

    startThread();
}

void LibusbScanner::run()
{
    auto nextCheck =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(options.rescanIntervalMs);

    while (!threadShouldExit())
    {
        if (hotplugActive)
            bus->handleEvents(options.eventWaitMs);
        else
            wait(std::min(options.eventWaitMs, options.rescanIntervalMs));

        if (threadShouldExit())
            break;

        const auto now = juce::Time::getMillisecondCounter();
        // The signed difference survives the counter's wrap: with nextCheck at 0xFFFFFFF0 and now
        // at 5 it is 21, so the check is due.
        if (static_cast<juce::int32>(now - nextCheck) < 0)
            continue;
        nextCheck = now + static_cast<juce::uint32>(options.rescanIntervalMs);

        auto keys = keysOf(bus->enumerate());
        if (keys != lastSeenKeys)
        {
            lastSeenKeys = std::move(keys);
            triggerAsyncUpdate();
        }
    }
}

juce::String LibusbScanner::keyOf(const LibusbDeviceBase::Location& location)
{
    // The address is part of the key because a device replugged into the same port keeps its name,
    // as when 1-4.2@7 becomes 1-4.2@8.
    return location.getSystemName() + "@" + juce::String(location.address);
}

std::vector<juce::String> LibusbScanner::keysOf(const std::vector<std::unique_ptr<LibusbDeviceBase>>& list)
{
    std::vector<juce::String> keys;
    keys.reserve(list.size());
    for (auto& device : list)
        keys.push_back(keyOf(device->getLocation()));
    std::sort(keys.begin(), keys.end());
    return keys;
}

void LibusbScanner::handleAsyncUpdate()
{
    rescan();
}

void LibusbScanner::rescan()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    // A listener may run a modal loop, which can deliver the next rescan request
    // while this one is still calling listeners: that one is folded into this.
    if (rescanning)
    {
        rescanAgain = true;
        return;
    }

    rescanning = true;
    do
    {
        rescanAgain = false;
        rescanOnce();
    } while (rescanAgain);
    rescanning = false;
}

void LibusbScanner::rescanOnce()
{
    if (owner == nullptr)
        return;

    auto present = bus->enumerate();

    const auto isPresent = [&present](const LibusbDeviceBase::Location& location)
    {
        return std::any_of(present.begin(), present.end(),
                           [&](const std::unique_ptr<LibusbDeviceBase>& d)
                           { return d->getLocation() == location; });
    };

    // Collected first, since erasing from devices while walking it would invalidate the loop; the
    // raw pointers stay good because a nested rescan is only noted.
    std::vector<UsbDeviceImpl*> gone;
    for (auto& device : devices)
        if (!isPresent(device->getLocation()))
            gone.push_back(device.get());

    for (auto* device : gone)
    {
        // The owner hears of the removal while the device still exists; the erase destroys it only
        // after it is withdrawn.
        auto* handle = device->getUsbDevice();
        owner->deviceRemoved(handle);
        juce::Logger::writeToLog("Removed: " + device->getProductName());
        withdrawDevice(handle);

        devices.erase(std::remove_if(devices.begin(), devices.end(),
                                     [device](const std::unique_ptr<UsbDeviceImpl>& d)
                                     { return d.get() == device; }),
                      devices.end());
    }

    for (auto& candidate : present)
    {
        const auto location = candidate->getLocation();
        const bool listed = std::any_of(devices.begin(), devices.end(),
                                        [&](const std::unique_ptr<UsbDeviceImpl>& d)
                                        { return d->getLocation() == location; });
        if (listed)
            continue;

        // The move empties this entry of present, which is why location was copied first; a second
        // entry with the same location is then found listed and skipped.
        devices.push_back(std::make_unique<UsbDeviceImpl>(std::move(candidate), options.openRetryDelayMs));
        auto* handle = devices.back()->getUsbDevice();
        publishDevice(handle);
        owner->deviceAdded(handle);
    }
}

std::unique_ptr<UsbDeviceScannerBase> createLibusbScanner()
{
    return std::make_unique<LibusbScanner>(std::make_unique<LibusbBus>());
}

} // namespace UacLib

#pragma once

#include <atomic>
#include <memory>

#include "usb_device/platform/LibusbBusBase.h"

struct libusb_context;

namespace UacLib
{

/** The machine's USB bus through libusb-1.0.

    Every enumeration uses a fresh library context: where hot-plug events never
    arrive (a container without udev events, say) the context's own device list
    is never updated, so only a new context sees a device plugged in later. Each
    device keeps the context it came from alive. Hot-plug runs on one long-lived
    context. */
class LibusbBus final : public LibusbBusBase
{
public:
    LibusbBus();
    ~LibusbBus() override;

    std::vector<std::unique_ptr<LibusbDeviceBase>> enumerate() override;
    bool hasHotplug() override;
    bool startHotplug(std::function<void()> onChange) override;
    void stopHotplug() override;
    void handleEvents(int timeoutMs) override;
    void interruptEvents() override;

    class Context;

private:
    std::shared_ptr<Context> eventContext;
    std::function<void()> hotplugCallback;
    int hotplugHandle = 0;
    std::atomic<bool> hotplugRegistered{false};

    JUCE_DECLARE_NON_COPYABLE(LibusbBus)
};

} // namespace UacLib

#pragma once

#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

#include "usb_device/platform/LibusbBusBase.h"
#include "usb_device/platform/UsbDeviceImpl.h"
#include "usb_device/platform/UsbDeviceScannerBase.h"

namespace UacLib
{

/** Keeps the device list in line with the machine's USB bus through libusb.

    Every change is handled by a rescan on the message thread that compares the
    bus with the list by location and address: devices no longer there are
    reported removed and destroyed, new ones are built and reported added. A
    notice of a change therefore only has to say "look again", so an arrival
    reported twice or a departure of a device never listed leaves the list
    consistent.

    An event thread waits for libusb's hot-plug notices and posts a rescan to the
    message thread for each; it touches no device itself. Because hot-plug may be
    missing, or present but silent (a container gets no udev events), the same
    thread also enumerates the bus every rescanIntervalMs and posts a rescan when
    the set of devices differs from what it saw last. */
class LibusbScanner final : public UsbDeviceScannerBase, private juce::AsyncUpdater, private juce::Thread
{
public:
    struct Options
    {
        int rescanIntervalMs = 1000;
        int eventWaitMs = 250;
        int openRetryDelayMs = 100;
    };

    explicit LibusbScanner(std::unique_ptr<LibusbBusBase> bus);
    LibusbScanner(std::unique_ptr<LibusbBusBase> bus, Options options);
    ~LibusbScanner() override;

    void start(UsbDevices& owner) override;

    /** Brings the list in line with the bus; message thread only. */
    void rescan();

    bool isUsingHotplug() const { return hotplugActive; }

private:
    void run() override;
    void handleAsyncUpdate() override;
    void rescanOnce();
    static juce::String keyOf(const LibusbDeviceBase::Location& location);
    static std::vector<juce::String> keysOf(const std::vector<std::unique_ptr<LibusbDeviceBase>>& devices);

    const std::unique_ptr<LibusbBusBase> bus;
    const Options options;
    UsbDevices* owner = nullptr;
    std::vector<std::unique_ptr<UsbDeviceImpl>> devices;
    bool rescanning = false;
    bool rescanAgain = false;
    std::atomic<bool> hotplugActive{false};
    std::vector<juce::String> lastSeenKeys; // event thread only, once started

    JUCE_DECLARE_NON_COPYABLE(LibusbScanner)
};

/** The scanner of the machine's real bus. */
std::unique_ptr<UsbDeviceScannerBase> createLibusbScanner();

} // namespace UacLib

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

#include "usb_device/platform/SimulatedUsbDeviceImpl.h"
#include "usb_device/platform/UsbDeviceScannerBase.h"
#include "utility/SignalPipe.h"

namespace UacLib
{

/** A USB bus of simulated devices, standing where the real bus scanner stands.
    Attaching and detaching devices reports them to the device list exactly as
    hot-plug does: a handle is listed before deviceAdded, and deviceRemoved
    comes before the handle leaves the list and the device is destroyed.

    Attach and detach on the message thread; calls from another thread are
    carried out there asynchronously. */
class SimulatedUsbBus : public UsbDeviceScannerBase
{
public:
    SimulatedUsbBus();
    ~SimulatedUsbBus() override;

    /** Milliseconds each simulated device takes over a firmware data block (none when unset). */
    static constexpr const char* dfuBlockDelayVariable = "ZEL_SIMULATED_DFU_BLOCK_MS";

    /** A bus with the products named in a comma-separated list ("zel16,zel4"),
        each with its firmware-update side; unknown names are logged and skipped. */
    static std::unique_ptr<SimulatedUsbBus> createFromDescription(const juce::String& description);

    void start(UsbDevices& owner) override;

    /** Plugs a device in; returns it (owned by the bus until it is detached). */
    SimulatedUsbDeviceImpl* attach(std::unique_ptr<SimulatedUsbDeviceImpl> device);
    SimulatedUsbDeviceImpl* attach(SimulatedProduct product);

    /** Plugs in, once the delay has passed, the device made then; one still due when the bus goes
        never arrives, and nothing of it is left behind. Message thread only. */
    void attachAfter(int delayMs, std::function<std::unique_ptr<SimulatedUsbDeviceImpl>()> makeDevice);

    /** Unplugs a device: listeners hear deviceRemoved, then it is destroyed. */
    bool detach(SimulatedUsbDeviceImpl* device);
    void detachAll();

    /** Unplugs every device; with none attached, plugs in again the products the bus was
        described with (each a new device, as after a power cycle). */
    void togglePresence();
    /** From now on SIGUSR1 toggles the presence, on the message thread; the signal's handling
        goes back to what it was when the bus goes. Lets a long run unplug the interface. */
    void catchPresenceSignal();

    int getNumAttached() const { return static_cast<int>(devices.size()); }
    SimulatedUsbDeviceImpl* getAttached(int index) const;
    SimulatedUsbDeviceImpl* findAttached(const UsbDevice* handle) const;

private:
    void attachNow(std::unique_ptr<SimulatedUsbDeviceImpl> device);
    void detachLater(const juce::String& uid);
    void attachDescribed();

    class DueDevice;

    UsbDevices* owner = nullptr;
    std::vector<std::unique_ptr<SimulatedUsbDeviceImpl>> devices;
    std::vector<SimulatedUsbDeviceImpl*> detaching;
    std::vector<std::unique_ptr<DueDevice>> dueDevices;
    uint32_t nextLocation = 1;
    std::vector<SimulatedProduct> described;
    /** Each described device's time over a firmware data block. */
    int dfuBlockDelayMs = 0;
    std::unique_ptr<utility::SignalPipe> presenceSignal;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SimulatedUsbBus)
    JUCE_DECLARE_NON_COPYABLE(SimulatedUsbBus)
};

} // namespace UacLib

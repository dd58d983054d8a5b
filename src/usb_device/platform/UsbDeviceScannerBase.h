#pragma once

#include <functional>
#include <vector>

#include <juce_core/juce_core.h>

namespace UacLib
{

class UsbDevice;
class UsbDevices;

/** The bus back end of the device list: it owns one device back end per
    attached device, reports arrivals and removals to the UsbDevices it was
    started for, and keeps the list of handles that the look-ups read.

    The handle list is guarded by a lock, because the firmware update's monitor
    thread looks devices up while hot-plug changes the list on the message
    thread. A subclass publishes a handle before it reports the device added
    and withdraws it after it reported the device removed, and destroys the
    back end only after that: a handle a look-up returned stays valid until
    the list has reported its device removed. */
class UsbDeviceScannerBase
{
public:
    virtual ~UsbDeviceScannerBase();

    /** Lists the devices already attached (each reported through
        UsbDevices::deviceAdded) and starts watching for changes. Called once. */
    virtual void start(UsbDevices& owner) = 0;

    /** Calls the visitor for every listed device in list order, under the lock. */
    void visitDevices(const std::function<void(UsbDevice&)>& visitor) const;

    int getNumDevices() const;

protected:
    void publishDevice(UsbDevice* device);
    void withdrawDevice(UsbDevice* device);

private:
    juce::CriticalSection lock;
    std::vector<UsbDevice*> devices;
};

} // namespace UacLib

#pragma once

#include <memory>

#include <juce_events/juce_events.h>

#include "usb_device/UsbDevice.h"
#include "usb_device/platform/UsbDeviceScannerBase.h"
#include "utility/ListenerArray.h"

namespace UacLib
{

/** The process-wide list of attached USB devices. It hands out UsbDevice
    handles and tells its listeners when a device arrives or leaves.

    The environment variable ZEL_SIMULATED_DEVICE (for example "zel16" or
    "zel4,zel8") puts the simulated interface on the bus instead of the real one; SIGUSR1 then
    unplugs it, and the next SIGUSR1 plugs it in again. */
class UsbDevices : private juce::DeletedAtShutdown
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void deviceAdded(UsbDevice* device) = 0;
        virtual void deviceRemoved(UsbDevice* device) = 0;
    };

    static constexpr const char* simulatedDeviceVariable = "ZEL_SIMULATED_DEVICE";

    /** The one instance, created on the first call (safe against concurrent first calls). */
    static UsbDevices* getInstance();

    /** Replaces the process-wide instance by one on the given scanner, deleting
        the previous one without calling its listeners. For tests and demos. */
    static UsbDevices* createForTesting(std::unique_ptr<UsbDeviceScannerBase> scanner);

    /** Deletes the instance (the framework also does so at shutdown). */
    static void deleteInstance();

    ~UsbDevices() override;

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    /** Called by the scanner; each calls every listener, the last added first. */
    void deviceAdded(UsbDevice* device);
    void deviceRemoved(UsbDevice* device);

    juce::StringArray getDeviceNames() const;
    int getDeviceCount() const;
    UsbDevice* getDeviceAtIndex(int index) const;
    juce::Array<UsbDevice*> getDevices() const;
    juce::Array<UsbDevice*> getDevices(uint16_t vendorId, uint16_t productId) const;
    juce::Array<UsbDevice*> getDevices(const juce::String& productName) const;

    UsbDeviceScannerBase& getScanner() const { return *scanner; }

private:
    explicit UsbDevices(std::unique_ptr<UsbDeviceScannerBase> scanner);

    static std::unique_ptr<UsbDeviceScannerBase> createDefaultScanner();

    utility::ListenerArray<Listener> listeners;
    std::unique_ptr<UsbDeviceScannerBase> scanner;

    JUCE_DECLARE_NON_COPYABLE(UsbDevices)
};

} // namespace UacLib

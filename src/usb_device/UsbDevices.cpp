/*
 * Keeps one process-wide object that owns a scanner and relays the scanner's arrival and removal
 * calls to the listeners. No device list is stored here: each lookup walks the scanner's devices
 * afresh. Creation, replacement and deletion share one lock, while getInstance() first tries an
 * atomic pointer without it.
 */
#include "usb_device/UsbDevices.h"

#include <atomic>

#include "usb_device/platform/SimulatedUsbBus.h"
#include "usb_device/platform/SystemUsbDeviceScanner.h"

namespace UacLib
{

namespace
{

juce::CriticalSection& instanceLock()
{
    // A function-local static is built on first use, so the lock works even when called during
    // static initialisation.
    static juce::CriticalSection lock;
    return lock;
}

std::atomic<UsbDevices*> instance{nullptr};

} // namespace

UsbDevices::UsbDevices(std::unique_ptr<UsbDeviceScannerBase> scanner_) : scanner(std::move(scanner_))
{
    jassert(scanner != nullptr);
}

UsbDevices::~UsbDevices()
{
    // Listeners go first, so whatever the scanner reports while it is being destroyed reaches
    // nobody.
    listeners.clear();
    scanner.reset();

    auto* self = this;
    // Clears the pointer only if it still names this object, as in a framework shutdown. After
    // deleteInstance() it is already null and the exchange changes nothing.
    instance.compare_exchange_strong(self, nullptr);
}

UsbDevices* UsbDevices::getInstance()
{
    if (auto* existing = instance.load())
        return existing;

    const juce::ScopedLock sl(instanceLock());

    // Checked again under the lock, since another thread may have created the instance while this
    // one waited.
    if (instance.load() == nullptr)
    {
        auto* created = new UsbDevices(createDefaultScanner());
        // Published before the scanner starts, so a callback that calls getInstance() during
        // start() gets this object and does not create a second one.
        instance = created;
        created->scanner->start(*created);
    }

    return instance.load();
}

UsbDevices* UsbDevices::createForTesting(std::unique_ptr<UsbDeviceScannerBase> newScanner)
{
    const juce::ScopedLock sl(instanceLock());

    delete instance.exchange(nullptr);

    auto* created = new UsbDevices(std::move(newScanner));
    instance = created;
    created->scanner->start(*created);
    return created;
}

void UsbDevices::deleteInstance()
{
    const juce::ScopedLock sl(instanceLock());
    delete instance.exchange(nullptr);
}

std::unique_ptr<UsbDeviceScannerBase> UsbDevices::createDefaultScanner()
{
    // Trimming makes a value of blanks count as unset, which selects the system scanner.
    const auto simulated = juce::SystemStats::getEnvironmentVariable(simulatedDeviceVariable, {}).trim();

    if (simulated.isNotEmpty())
    {
        auto bus = SimulatedUsbBus::createFromDescription(simulated);
        bus->catchPresenceSignal();
        return bus;
    }

    return createSystemUsbDeviceScanner();
}

void UsbDevices::deviceAdded(UsbDevice* device)
{
    listeners.call([device](Listener& l) { l.deviceAdded(device); });
}

void UsbDevices::deviceRemoved(UsbDevice* device)
{
    listeners.call([device](Listener& l) { l.deviceRemoved(device); });
}

juce::StringArray UsbDevices::getDeviceNames() const
{
    juce::StringArray names;
    scanner->visitDevices([&names](UsbDevice& d) { names.add(d.getProductName()); });
    return names;
}

int UsbDevices::getDeviceCount() const
{
    return scanner->getNumDevices();
}

UsbDevice* UsbDevices::getDeviceAtIndex(int index) const
{
    // Stays null for a negative or too large index; the visit runs through the devices even after
    // a match.
    UsbDevice* found = nullptr;
    int current = 0;
    scanner->visitDevices(
        [&](UsbDevice& d)
        {
            if (current++ == index)
                found = &d;
        });
    return found;
}

juce::Array<UsbDevice*> UsbDevices::getDevices() const
{
    juce::Array<UsbDevice*> result;
    scanner->visitDevices([&result](UsbDevice& d) { result.add(&d); });
    return result;
}

juce::Array<UsbDevice*> UsbDevices::getDevices(uint16_t vendorId, uint16_t productId) const
{
    juce::Array<UsbDevice*> result;
    scanner->visitDevices(
        [&](UsbDevice& d)
        {
            if (d.getVid() == vendorId && d.getPid() == productId)
                result.add(&d);
        });
    return result;
}

juce::Array<UsbDevice*> UsbDevices::getDevices(const juce::String& productName) const
{
    juce::Array<UsbDevice*> result;
    scanner->visitDevices(
        [&](UsbDevice& d)
        {
            if (d.getProductName() == productName)
                result.add(&d);
        });
    return result;
}

} // namespace UacLib

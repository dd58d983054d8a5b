#include "usb_device/platform/SimulatedUsbBus.h"

#include <algorithm>
#include <csignal>

#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedDfuFunction.h"

namespace UacLib
{

/** A device on its way back, held by the bus so that it goes with the bus: a timer of the
    framework's own (Timer::callAfterDelay) would outlive both, and leak, at quit. */
class SimulatedUsbBus::DueDevice : private juce::Timer
{
public:
    DueDevice(SimulatedUsbBus& bus_, int delayMs,
              std::function<std::unique_ptr<SimulatedUsbDeviceImpl>()> makeDevice_)
        : bus(bus_), makeDevice(std::move(makeDevice_))
    {
        startTimer(std::max(1, delayMs));
    }

    ~DueDevice() override { stopTimer(); }

private:
    void timerCallback() override
    {
        stopTimer();
        auto make = std::move(makeDevice);
        auto& target = bus;
        auto& due = target.dueDevices;
        // This object goes here: only locals are used after the erase.
        due.erase(std::find_if(due.begin(), due.end(), [this](auto& d) { return d.get() == this; }));
        target.attach(make());
    }

    SimulatedUsbBus& bus;
    std::function<std::unique_ptr<SimulatedUsbDeviceImpl>()> makeDevice;
};

SimulatedUsbBus::SimulatedUsbBus() = default;

SimulatedUsbBus::~SimulatedUsbBus()
{
    presenceSignal.reset();
    dueDevices.clear();
    // The list is going away: drop every device without listener calls.
    for (auto& device : devices)
        withdrawDevice(device->getDevice());
    devices.clear();
}

std::unique_ptr<SimulatedUsbBus> SimulatedUsbBus::createFromDescription(const juce::String& description)
{
    auto bus = std::make_unique<SimulatedUsbBus>();
    // A transfer that lasts long enough to act while it runs (quitting, say).
    bus->dfuBlockDelayMs = juce::SystemStats::getEnvironmentVariable(dfuBlockDelayVariable, {}).getIntValue();

    for (const auto& name : juce::StringArray::fromTokens(description, ",", {}))
    {
        if (name.trim().isEmpty())
            continue;

        if (const auto product = SimulatedProducts::fromName(name))
            bus->described.push_back(*product);
        else
            juce::Logger::writeToLog("Unknown simulated device: " + name.trim());
    }

    bus->attachDescribed();
    return bus;
}

void SimulatedUsbBus::attachDescribed()
{
    // Each can be updated, so a firmware update can be tried without hardware.
    for (const auto product : described)
    {
        auto function = SimulatedDfuFunction::create(*this, product);
        function->setBlockDelayMs(dfuBlockDelayMs);
        function->attachDevice();
    }
}

void SimulatedUsbBus::togglePresence()
{
    if (devices.empty())
        attachDescribed();
    else
        detachAll();
}

void SimulatedUsbBus::catchPresenceSignal()
{
    presenceSignal = std::make_unique<utility::SignalPipe>(std::initializer_list<int>{SIGUSR1});
    juce::WeakReference<SimulatedUsbBus> self(this);
    presenceSignal->start(
        [self](int)
        {
            if (self != nullptr)
                self->togglePresence();
        });
}

void SimulatedUsbBus::start(UsbDevices& list)
{
    owner = &list;

    // Devices attached before the list existed are the ones "already on the bus".
    for (auto& device : devices)
        list.deviceAdded(device->getDevice());
}

SimulatedUsbDeviceImpl* SimulatedUsbBus::attach(SimulatedProduct product)
{
    return attach(SimulatedUsbDeviceImpl::create(product));
}

SimulatedUsbDeviceImpl* SimulatedUsbBus::attach(std::unique_ptr<SimulatedUsbDeviceImpl> device)
{
    if (device == nullptr)
        return nullptr;

    auto* raw = device.get();
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        attachNow(std::move(device));
    }
    else
    {
        juce::WeakReference<SimulatedUsbBus> self(this);
        auto pending = std::make_shared<std::unique_ptr<SimulatedUsbDeviceImpl>>(std::move(device));
        juce::MessageManager::callAsync(
            [self, pending]
            {
                if (self != nullptr)
                    self->attachNow(std::move(*pending));
            });
    }

    return raw;
}

void SimulatedUsbBus::attachNow(std::unique_ptr<SimulatedUsbDeviceImpl> device)
{
    auto* raw = device.get();
    raw->setUid(juce::String(nextLocation++));
    raw->setUnplugHandler([this, uid = raw->getUid()] { detachLater(uid); });
    devices.push_back(std::move(device));

    publishDevice(raw->getDevice());
    if (owner != nullptr)
        owner->deviceAdded(raw->getDevice());
}

void SimulatedUsbBus::attachAfter(int delayMs,
                                  std::function<std::unique_ptr<SimulatedUsbDeviceImpl>()> makeDevice)
{
    dueDevices.push_back(std::make_unique<DueDevice>(*this, delayMs, std::move(makeDevice)));
}

bool SimulatedUsbBus::detach(SimulatedUsbDeviceImpl* device)
{
    const auto it =
        std::find_if(devices.begin(), devices.end(), [device](auto& d) { return d.get() == device; });
    if (it == devices.end() || std::find(detaching.begin(), detaching.end(), device) != detaching.end())
        return false;

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
    {
        detachLater(device->getUid());
        return true;
    }

    // Listeners first, while the handle is still valid and listed.
    detaching.push_back(device);
    if (owner != nullptr)
        owner->deviceRemoved(device->getDevice());
    detaching.erase(std::find(detaching.begin(), detaching.end(), device));

    juce::Logger::writeToLog("Removed: " + device->getProductName());
    withdrawDevice(device->getDevice());

    // A listener may have detached devices itself; look the device up again.
    const auto again =
        std::find_if(devices.begin(), devices.end(), [device](auto& d) { return d.get() == device; });
    if (again != devices.end())
    {
        auto owned = std::move(*again);
        devices.erase(again);
    }
    return true;
}

void SimulatedUsbBus::detachAll()
{
    while (!devices.empty())
        detach(devices.back().get());
}

void SimulatedUsbBus::detachLater(const juce::String& uid)
{
    // By location, not pointer: the device may be gone (and its memory reused) by then.
    juce::WeakReference<SimulatedUsbBus> self(this);
    juce::MessageManager::callAsync(
        [self, uid]
        {
            if (self == nullptr)
                return;
            for (auto& device : self->devices)
                if (device->getUid() == uid)
                {
                    self->detach(device.get());
                    return;
                }
        });
}

SimulatedUsbDeviceImpl* SimulatedUsbBus::getAttached(int index) const
{
    return index >= 0 && index < getNumAttached() ? devices[static_cast<size_t>(index)].get() : nullptr;
}

SimulatedUsbDeviceImpl* SimulatedUsbBus::findAttached(const UsbDevice* handle) const
{
    for (auto& device : devices)
        if (device->getDevice() == handle)
            return device.get();
    return nullptr;
}

} // namespace UacLib

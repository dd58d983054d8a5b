/*
 * Passes clock requests to a single replaceable back end, which the process-wide instance picks
 * when it is built. A null device is answered with 2 before the back end is reached; other results
 * come back unchanged.
 */
#include "usb_device/ClockManager.h"

#include "usb_device/UsbDevices.h"
#include "usb_device/platform/AlsaClockManagerImpl.h"
#include "usb_device/platform/SimulatedClockManagerImpl.h"

namespace UacLib
{

ClockManager::ClockManager(std::unique_ptr<ClockManagerImplBase> implementation)
    : impl(std::move(implementation))
{
    jassert(impl != nullptr);
}

ClockManager::~ClockManager() = default;

ClockManager& ClockManager::getInstance()
{
    // Built on the first call only, so the environment variable is read once and changing it later
    // does not switch the back end.
    static ClockManager instance(createDefaultImplementation());
    return instance;
}

// Built at load time, like the extension-unit adapters.
[[maybe_unused]] static ClockManager& clockManagerAtLoad = ClockManager::getInstance();

std::unique_ptr<ClockManagerImplBase> ClockManager::createDefaultImplementation()
{
    // A value of blanks alone trims to nothing and counts as unset.
    if (juce::SystemStats::getEnvironmentVariable(UsbDevices::simulatedDeviceVariable, {})
            .trim()
            .isNotEmpty())
        return std::make_unique<SimulatedClockManagerImpl>();
    return std::make_unique<AlsaClockManagerImpl>();
}

std::unique_ptr<ClockManagerImplBase>
ClockManager::setImplementation(std::unique_ptr<ClockManagerImplBase> implementation)
{
    // Null is refused and the current back end stays, because the calls above dereference impl
    // unchecked.
    if (implementation == nullptr)
        return nullptr;
    // After the swap the parameter owns the former back end, which passes to the caller.
    std::swap(impl, implementation);
    return implementation;
}

int ClockManager::setSampleRate(UsbAudioDevice* device, unsigned int rateHz)
{
    return device != nullptr ? impl->setSampleRate(device, rateHz) : 2;
}

int ClockManager::getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const
{
    return device != nullptr ? impl->getCurrentSampleRate(device, rateHz) : 2;
}

int ClockManager::setClockSource(UsbAudioDevice* device, const juce::String& name)
{
    return device != nullptr ? impl->setClockSource(device, name) : 2;
}

} // namespace UacLib

/*
 * Adds firmware-update behaviour to a simulated USB device. Requests that the shared
 * SimulatedDfuFunction claims for the device's current mode go to it, and the rest fall through to
 * the base class. The constructor used decides whether the device starts in run-time or DFU mode.
 * Once gone is set, opening and requests fail with 2.
 */
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"

namespace UacLib
{

SimulatedDfuDeviceImpl::SimulatedDfuDeviceImpl(const SimulatedDeviceDefinition& definition,
                                               std::shared_ptr<SimulatedDfuFunction> function_)
    : SimulatedUsbDeviceImpl(definition), function(std::move(function_)),
      mode(SimulatedDfuFunction::Mode::runTime)
{
}

SimulatedDfuDeviceImpl::SimulatedDfuDeviceImpl(std::vector<uint8_t> deviceDescriptor,
                                               std::vector<std::vector<uint8_t>> configurations,
                                               std::map<uint8_t, juce::String> strings,
                                               std::shared_ptr<SimulatedDfuFunction> function_)
    : SimulatedUsbDeviceImpl(std::move(deviceDescriptor), std::move(configurations), std::move(strings)),
      function(std::move(function_)), mode(SimulatedDfuFunction::Mode::dfu)
{
}

SimulatedDfuDeviceImpl::~SimulatedDfuDeviceImpl() = default;

int SimulatedDfuDeviceImpl::open()
{
    return gone ? 2 : SimulatedUsbDeviceImpl::open();
}

int SimulatedDfuDeviceImpl::sendRequest(UsbRequest& request)
{
    if (gone)
        return 2;
    // Asked before the base class, so the update function takes precedence for requests it claims.
    if (SimulatedDfuFunction::handles(mode, request))
        return function->handleRequest(*this, request);
    return SimulatedUsbDeviceImpl::sendRequest(request);
}

int SimulatedDfuDeviceImpl::findAndOpenInterface(int interfaceNumber, UsbInterfaceHandle& out)
{
    // Stays false when there is no current configuration, so the open below is refused.
    bool exists = false;
    if (auto configuration = getCurrentConfigurationDescriptor())
    {
        juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
        configuration->getInterfaceDescriptors(interfaces);
        for (auto* descriptor : interfaces)
            exists = exists || descriptor->getInterfaceNumber() == interfaceNumber;
    }

    if (gone || !exists || !function->allowsInterfaceOpen(mode))
    {
        juce::Logger::writeToLog("Could not open interface");
        return 2;
    }

    // Taken only after the checks, so the lock guards just the set. Opening the same number twice
    // leaves one entry, and a single close removes it.
    const std::lock_guard<std::mutex> lock(interfaceLock);
    openInterfaces.insert(interfaceNumber);
    out.interfaceNumber = interfaceNumber;
    return 0;
}

int SimulatedDfuDeviceImpl::closeInterface(UsbInterfaceHandle& handle)
{
    const std::lock_guard<std::mutex> lock(interfaceLock);
    openInterfaces.erase(handle.interfaceNumber);
    // Reset after the erase, which still needs the number.
    handle.interfaceNumber = -1;
    return 0;
}

std::set<int> SimulatedDfuDeviceImpl::getOpenInterfaces() const
{
    // Returns a copy made under the lock, so callers can iterate it while interfaces open and
    // close.
    const std::lock_guard<std::mutex> lock(interfaceLock);
    return openInterfaces;
}

} // namespace UacLib

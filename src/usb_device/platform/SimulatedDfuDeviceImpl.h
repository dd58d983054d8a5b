#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "usb_device/platform/SimulatedDfuFunction.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"
#include "usb_device/platform/UsbInterfaceAccess.h"

namespace UacLib
{

/** A simulated interface that can be updated: the simulated device with its
    firmware-update requests answered by a SimulatedDfuFunction and with the
    interface opening the firmware job needs. */
class SimulatedDfuDeviceImpl final : public SimulatedUsbDeviceImpl, public UsbInterfaceAccess
{
public:
    /** The run-time device of a product. */
    SimulatedDfuDeviceImpl(const SimulatedDeviceDefinition& definition,
                           std::shared_ptr<SimulatedDfuFunction> function);
    /** The device in DFU mode, with exactly these descriptors. */
    SimulatedDfuDeviceImpl(std::vector<uint8_t> deviceDescriptor,
                           std::vector<std::vector<uint8_t>> configurations,
                           std::map<uint8_t, juce::String> strings,
                           std::shared_ptr<SimulatedDfuFunction> function);
    ~SimulatedDfuDeviceImpl() override;

    SimulatedDfuFunction::Mode getMode() const { return mode; }

    int open() override;
    int sendRequest(UsbRequest& request) override;

    using UsbInterfaceAccess::findAndOpenInterface;
    int findAndOpenInterface(int interfaceNumber, UsbInterfaceHandle& out) override;
    int closeInterface(UsbInterfaceHandle& handle) override;
    std::set<int> getOpenInterfaces() const;

    /** The device has left the bus: every request fails from now on. */
    void markGone() { gone = true; }
    bool isGone() const { return gone; }

private:
    const std::shared_ptr<SimulatedDfuFunction> function;
    const SimulatedDfuFunction::Mode mode;
    std::atomic<bool> gone{false};
    mutable std::mutex interfaceLock;
    std::set<int> openInterfaces;

    JUCE_DECLARE_NON_COPYABLE(SimulatedDfuDeviceImpl)
};

} // namespace UacLib

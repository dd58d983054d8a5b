/*
 * Turns the steps of a firmware update into USB control requests: finding the DFU interface,
 * entering and leaving DFU mode, reading the status, and sending image data. Most functions take a
 * plain device pointer and expect the caller to keep it alive; enterDfuMode() takes the guard
 * instead, because the device object is replaced halfway through. Results are integer codes with 0
 * for success, and failures are mostly logged where they occur.
 */
#include "usb_device/UsbDfuOperations.h"

namespace UacLib
{

namespace
{

void log(const juce::String& message)
{
    juce::Logger::writeToLog(message);
}

int send(UsbDevice* device, uint8_t request, uint16_t value, uint16_t index, const uint8_t* bytes = nullptr,
         unsigned int length = 0)
{
    UsbRequest out(UsbDfuOperations::dfuRequestOut, request, value, index, bytes, length);
    return device->sendRequest(out);
}

UsbInterfaceAccess* interfaceAccessOf(UsbDevice* device)
{
    // The cast gives null when the back end does not offer interface access, so callers must check
    // the result.
    return device != nullptr ? dynamic_cast<UsbInterfaceAccess*>(device->getPimpl()) : nullptr;
}

} // namespace

std::unique_ptr<UsbInterfaceDescriptor>
UsbDfuOperations::findDfuInterface(const UsbConfigurationDescriptor& config)
{
    juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
    config.getInterfaceDescriptors(interfaces);
    for (int i = 0; i < interfaces.size(); ++i)
    {
        auto* candidate = interfaces[i];
        // Class and subclass are bytes 5 and 6 of an interface descriptor, so a shorter one than 7
        // bytes cannot be tested.
        if (candidate->getLength() >= 7 &&
            candidate->getInterfaceClass() == UsbInterfaceDescriptor::applicationSpecificClass &&
            candidate->getInterfaceSubclass() == 1)
            return std::unique_ptr<UsbInterfaceDescriptor>(interfaces.removeAndReturn(i));
    }
    return nullptr;
}

std::unique_ptr<UsbInterfaceDescriptor> UsbDfuOperations::findDfuInterface(UsbDevice* device)
{
    if (device == nullptr)
        return nullptr;
    // Uses the current configuration, so the answer changes once the device has switched to DFU
    // mode.
    auto configuration = device->getCurrentConfigurationDescriptor();
    return configuration != nullptr ? findDfuInterface(*configuration) : nullptr;
}

int UsbDfuOperations::getStatusFromDevice(UsbDevice* device, UsbDfu::State& state, uint8_t* deviceStatus)
{
    const auto dfu = findDfuInterface(device);
    if (dfu == nullptr)
    {
        log("Failed to find DFU interface");
        log("Failed to get state");
        return 12;
    }

    // The status request goes to interface 0, which is the DFU interface only in DFU mode.
    if (dfu->getLength() >= 3 && dfu->getInterfaceNumber() != 0)
    {
        log("Failed to get state");
        return 12;
    }

    UsbRequest request(dfuRequestIn, dfuGetStatus, 0, 0, 6);
    const int result = device->sendRequest(request);
    // Bytes 0 and 4 of the reply are read below, so at least 5 must arrive. A 4-byte reply gives 2
    // even though the request itself returned 0, and the caller's state stays as it was.
    if (result != 0 || request.getLenDone() < 5)
    {
        log("Failed to get state");
        return result != 0 ? result : 2;
    }

    state = static_cast<UsbDfu::State>(request.getDataPtr()[4]);
    if (deviceStatus != nullptr)
        *deviceStatus = request.getDataPtr()[0];
    return 0;
}

int UsbDfuOperations::openInterface(UsbDevice* device, int interfaceNumber, UsbInterfaceHandle& out)
{
    auto* access = interfaceAccessOf(device);
    if (access == nullptr)
    {
        log("Could not open interface");
        return 2;
    }
    return access->findAndOpenInterface(interfaceNumber, out);
}

int UsbDfuOperations::openInterface(UsbDevice* device, const UsbInterfaceDescriptor& descriptor,
                                    UsbInterfaceHandle& out)
{
    // The interface number is byte 2 of the descriptor; one too short to hold it falls back to
    // interface 0.
    return openInterface(device, descriptor.getLength() >= 3 ? descriptor.getInterfaceNumber() : 0, out);
}

void UsbDfuOperations::closeInterface(UsbDevice* device, UsbInterfaceHandle& handle)
{
    if (auto* access = interfaceAccessOf(device))
        access->closeInterface(handle);
    // Marks the handle as closed even when the back end has no interface access.
    handle.interfaceNumber = -1;
}

// Works in two phases around a wait: ask the device to detach, then find it again by its IDs and
// open interface 0. On success the interface stays open in out, and exitDfuMode() closes it later.
int UsbDfuOperations::enterDfuMode(UsbDfuDeviceGuard& guard, UsbInterfaceHandle& out, int reattachWaitMs,
                                   const std::function<bool(int)>& wait)
{
    // Copied out during the first phase, because the device object is gone by the time connect()
    // needs the IDs.
    uint16_t vendorId = 0;
    uint16_t productId = 0;

    const int detached = guard.use(
        [&](UsbDevice* device)
        {
            vendorId = device->getVid();
            productId = device->getPid();

            if (device->open() != 0)
                log("Failed to open device");

            const auto dfu = findDfuInterface(device);
            if (dfu == nullptr)
            {
                log("Failed to find DFU interface");
                return 2;
            }

            UsbInterfaceHandle handle;
            if (openInterface(device, *dfu, handle) != 0)
            {
                log("Failed to open interface");
                return 2;
            }

            const auto number = static_cast<uint16_t>(dfu->getLength() >= 3 ? dfu->getInterfaceNumber() : 0);
            const int result = send(device, enterDfuModeRequest, 0, number);

            closeInterface(device, handle);
            device->close();
            return result != 0 ? 2 : 0;
        });

    if (detached != 0)
        return 2;

    // The device leaves the bus now; the list destroys its object.
    guard.drop();

    // The wait runs outside guard.use(), so the lock is free and the removal notice can get
    // through on the message thread. A false result abandons the job.
    if (!wait(reattachWaitMs))
        return 2;

    if (!guard.connect(vendorId, productId))
    {
        log("Failed to open device");
        return 2;
    }

    // The device may leave again between connect() and this call, in which case use() returns 2
    // and the open counts as failed.
    const int opened = guard.use(
        [&](UsbDevice* device)
        {
            device->open();
            return openInterface(device, 0, out);
        });

    if (opened != 0)
    {
        log("Failed to open interface");
        return 2;
    }
    return 0;
}

int UsbDfuOperations::exitDfuMode(UsbDevice* device, UsbInterfaceHandle& dfuInterface)
{
    const int result = send(device, rebootRequest, 0, 0);
    if (result != 0)
        log("Failed to reboot device");

    // Closing happens whether or not the reboot request succeeded; the result returned is that of
    // the request.
    closeInterface(device, dfuInterface);
    device->close();
    return result;
}

int UsbDfuOperations::selectUpgradeImage(UsbDevice* device, unsigned int index)
{
    const int result = send(device, selectImageRequest, static_cast<uint16_t>(index & 0xFFFF), 0);
    if (result != 0)
    {
        log("Failed to select upgrade image");
        log(juce::String(index));
    }
    return result;
}

int UsbDfuOperations::downloadBlock(UsbDevice* device, unsigned int blockNumber, const uint8_t* bytes,
                                    unsigned int length)
{
    // The block number travels in the 16-bit value field, so it wraps: block 65536 is sent as 0
    // and 65537 as 1. With 64-byte blocks that point is reached after 4 MiB of one image.
    const int result =
        send(device, dfuDownload, static_cast<uint16_t>(blockNumber & 0xFFFF), 0, bytes, length);
    if (result != 0)
        log(juce::String::formatted("Failed to download block %d\n", static_cast<int>(blockNumber)));
    return result;
}

int UsbDfuOperations::revertToFactory(UsbDevice* device)
{
    // Sends only the request, with no data; the device must already be open to receive it.
    return send(device, revertToFactoryRequest, 0, 0);
}

} // namespace UacLib

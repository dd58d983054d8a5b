#pragma once

#include <functional>
#include <memory>

#include "usb_device/UsbDfu.h"
#include "usb_device/UsbDfuDeviceGuard.h"
#include "usb_device/platform/UsbInterfaceAccess.h"

namespace UacLib
{

/** The DFU and vendor requests of the firmware jobs, one request each, and the
    steps that switch a device into DFU mode and out again. Each returns 0 on success. */
class UsbDfuOperations
{
public:
    static constexpr uint8_t dfuRequestOut = 0x21;
    static constexpr uint8_t dfuRequestIn = 0xA1;
    static constexpr uint8_t dfuDownload = 1;
    static constexpr uint8_t dfuGetStatus = 3;
    static constexpr uint8_t revertToFactoryRequest = 0xF1;
    static constexpr uint8_t enterDfuModeRequest = 0xF2;
    static constexpr uint8_t rebootRequest = 0xF3;
    static constexpr uint8_t selectImageRequest = 0xF4;
    static constexpr unsigned int blockSize = 64;

    /** GETSTATUS, sent only when the DFU interface is interface 0: 12 without a usable
        DFU interface, else the request's result. deviceStatus receives bStatus. */
    static int getStatusFromDevice(UsbDevice* device, UsbDfu::State& state, uint8_t* deviceStatus = nullptr);

    /** Opens the device, sends the enter-DFU request to its DFU interface, lets it go,
        waits (wait returns false to give up) and takes the device that comes back
        with the same IDs, with its interface 0 open. */
    static int enterDfuMode(UsbDfuDeviceGuard& device, UsbInterfaceHandle& out, int reattachWaitMs,
                            const std::function<bool(int)>& wait);

    /** Sends the reboot request, then closes the interface and the device. */
    static int exitDfuMode(UsbDevice* device, UsbInterfaceHandle& dfuInterface);

    /** The first interface of the current configuration that is a DFU interface. */
    static std::unique_ptr<UsbInterfaceDescriptor> findDfuInterface(UsbDevice* device);
    static std::unique_ptr<UsbInterfaceDescriptor>
    findDfuInterface(const UsbConfigurationDescriptor& configuration);

    static int selectUpgradeImage(UsbDevice* device, unsigned int index);
    static int downloadBlock(UsbDevice* device, unsigned int blockNumber, const uint8_t* bytes,
                             unsigned int length);
    static int revertToFactory(UsbDevice* device);

    /** The interface operations of the device's back end; 2 when it has none. */
    static int openInterface(UsbDevice* device, int interfaceNumber, UsbInterfaceHandle& out);
    static int openInterface(UsbDevice* device, const UsbInterfaceDescriptor& descriptor,
                             UsbInterfaceHandle& out);
    static void closeInterface(UsbDevice* device, UsbInterfaceHandle& handle);
};

} // namespace UacLib

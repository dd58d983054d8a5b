/*
 * Ties the platform-neutral factory to the libusb scanner, so its callers need not include that
 * header.
 */
#include "usb_device/platform/SystemUsbDeviceScanner.h"

#include "usb_device/platform/LibusbScanner.h"

namespace UacLib
{

std::unique_ptr<UsbDeviceScannerBase> createSystemUsbDeviceScanner()
{
    return createLibusbScanner();
}

} // namespace UacLib

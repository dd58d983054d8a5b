#pragma once

#include <memory>

#include "usb_device/platform/UsbDeviceScannerBase.h"

namespace UacLib
{

/** The scanner of the machine's real USB bus (libusb). */
std::unique_ptr<UsbDeviceScannerBase> createSystemUsbDeviceScanner();

} // namespace UacLib

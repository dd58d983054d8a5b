#include "usb_device/UsbDeviceQualifierDescriptor.h"

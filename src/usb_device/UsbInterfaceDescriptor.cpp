#include "usb_device/UsbInterfaceDescriptor.h"

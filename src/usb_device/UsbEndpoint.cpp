#include "usb_device/UsbEndpoint.h"

#include "usb_device/UacExtensionUnit.h"

#include "usb_device/UasInterface.h"

#include "usb_device/UacHeader.h"

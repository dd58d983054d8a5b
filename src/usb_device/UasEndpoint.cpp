#include "usb_device/UasEndpoint.h"

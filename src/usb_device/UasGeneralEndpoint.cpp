#include "usb_device/UasGeneralEndpoint.h"

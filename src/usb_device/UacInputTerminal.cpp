#include "usb_device/UacInputTerminal.h"

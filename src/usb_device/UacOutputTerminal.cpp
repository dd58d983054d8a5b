#include "usb_device/UacOutputTerminal.h"

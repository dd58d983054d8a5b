#include "usb_device/UacXUQuorvelMonoMixController.h"

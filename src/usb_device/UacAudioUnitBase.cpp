#include "usb_device/UacAudioUnitBase.h"

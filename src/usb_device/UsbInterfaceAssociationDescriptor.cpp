#include "usb_device/UsbInterfaceAssociationDescriptor.h"

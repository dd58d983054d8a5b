/*
 * Rejects negative indexes before the unsigned cast, which would turn -1 into 4294967295, then
 * asks the back end.
 */
#include "usb_device/UsbDevice.h"

namespace UacLib
{

std::unique_ptr<UsbConfigurationDescriptor> UsbDevice::getConfigurationDescriptorAtIndex(int index) const
{
    if (index < 0)
        return nullptr;
    return pimpl->getConfigurationDescriptorAtIndex(static_cast<uint32_t>(index));
}

} // namespace UacLib

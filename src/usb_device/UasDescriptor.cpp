/*
 * Builds the base descriptor from the audio device's USB device, or from null when there is no
 * audio device.
 */
#include "usb_device/UasDescriptor.h"

#include "usb_device/UsbAudioDevice.h"

namespace UacLib
{

UasDescriptor::UasDescriptor(UsbAudioDevice* audioDevice_, const uint8_t* bytes, uint32_t size)
    : UsbDescriptor(audioDevice_ != nullptr ? audioDevice_->getDevice() : nullptr, bytes, size),
      audioDevice(audioDevice_)
{
}

} // namespace UacLib

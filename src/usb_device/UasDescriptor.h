#pragma once

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

class UsbAudioDevice;

/** A class-specific descriptor of an audio-streaming interface or endpoint. */
class UasDescriptor : public UsbDescriptor
{
public:
    UasDescriptor(UsbAudioDevice* audioDevice, const uint8_t* bytes, uint32_t size);

    uint8_t getSubType() const { return byteAt(2); }
    UsbAudioDevice* getAudioDevice() const { return audioDevice; }

private:
    UsbAudioDevice* const audioDevice;
};

} // namespace UacLib

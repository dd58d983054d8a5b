#pragma once

#include "usb_device/UasDescriptor.h"

namespace UacLib
{

/** The class-specific general descriptor of an audio-streaming interface. */
class UasInterface : public UasDescriptor
{
public:
    using UasDescriptor::UasDescriptor;

    uint8_t getTerminalLink() const { return byteAt(3); }
    uint8_t getFormatType() const { return byteAt(5); }
    uint32_t getFormats() const { return dwordAt(6); }
    uint8_t getNumChannels() const { return byteAt(10); }
    uint32_t getChannelConfig() const { return dwordAt(11); }
};

} // namespace UacLib

#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

class UacExtensionUnit;

/** The input-control extension unit (preamplifiers): 4-byte values per input
    channel, and byte blocks such as a channel's name; the request's result. */
class UacXUQuorvelInputControl : public UacXUBase
{
public:
    int16_t getExtensionCode() const override { return 0; }

    int getParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, int& value);
    int setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, int value);
    /** The bytes unchanged. */
    int setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, const uint8_t* bytes,
                     uint32_t length);
};

} // namespace UacLib

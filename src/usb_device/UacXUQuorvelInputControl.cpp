/*
 * Forwards selector, channel and value to an extension unit as CUR requests; the overload decides
 * between a four-byte integer and a caller-sized byte block.
 */
#include "usb_device/UacXUQuorvelInputControl.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

int UacXUQuorvelInputControl::getParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel,
                                           int& value)
{
    // The casts keep the bit pattern, so a selector of 0x90 held as int8_t -112 goes out as 0x90
    // again.
    return unit->sendGetCurRequest(static_cast<uint8_t>(selector), static_cast<uint8_t>(channel), value);
}

int UacXUQuorvelInputControl::setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, int value)
{
    return unit->sendSetCurRequest(static_cast<uint8_t>(selector), static_cast<uint8_t>(channel), value);
}

int UacXUQuorvelInputControl::setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel,
                                           const uint8_t* bytes, uint32_t length)
{
    return unit->sendSetCurRequest(static_cast<uint8_t>(selector), static_cast<uint8_t>(channel), bytes,
                                   length);
}

} // namespace UacLib

/*
 * Forwards output-control values to the unit's get and set requests; selector and channel are
 * reinterpreted as unsigned bytes, so -1 goes out as 255, and the request's result is returned
 * unchanged.
 */
#include "usb_device/UacXUQuorvelOutputControl.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

int UacXUQuorvelOutputControl::getParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel,
                                            int& value)
{
    return unit->sendGetCurRequest(static_cast<uint8_t>(selector), static_cast<uint8_t>(channel), value);
}

int UacXUQuorvelOutputControl::setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel,
                                            int value)
{
    return unit->sendSetCurRequest(static_cast<uint8_t>(selector), static_cast<uint8_t>(channel), value);
}

} // namespace UacLib

/*
 * Gets and sets system values that the selector alone picks: the caller's channel argument is
 * ignored and channel 0 is sent in its place.
 */
#include "usb_device/UacXUQuorvelSystemControl.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

int UacXUQuorvelSystemControl::getParameter(UacExtensionUnit* unit, int8_t selector, int8_t, int& value)
{
    return unit->sendGetCurRequest(static_cast<uint8_t>(selector), 0, value);
}

int UacXUQuorvelSystemControl::setParameter(UacExtensionUnit* unit, int8_t selector, int8_t, int value)
{
    return unit->sendSetCurRequest(static_cast<uint8_t>(selector), 0, value);
}

} // namespace UacLib

/*
 * Forwards blend and pan values to an extension unit as four-byte CUR requests on channel 0; the
 * named calls differ only in the selector they pass to getParameter or setParameter.
 */
#include "usb_device/UacXUQuorvelBlendMixer.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

int UacXUQuorvelBlendMixer::getInputDawBlend(UacExtensionUnit* unit, int& value)
{
    return getParameter(unit, inputDawBlend, value);
}

int UacXUQuorvelBlendMixer::setInputDawBlend(UacExtensionUnit* unit, int value)
{
    return setParameter(unit, inputDawBlend, value);
}

int UacXUQuorvelBlendMixer::getMonitorPan(UacExtensionUnit* unit, int& value)
{
    return getParameter(unit, monitorPan, value);
}

int UacXUQuorvelBlendMixer::setMonitorPan(UacExtensionUnit* unit, int value)
{
    return setParameter(unit, monitorPan, value);
}

int UacXUQuorvelBlendMixer::getParameter(UacExtensionUnit* unit, int8_t selector, int& value)
{
    // The int reference picks the four-byte read, which sets value to 0 on failure. The unit must
    // not be null.
    return unit->sendGetCurRequest(static_cast<uint8_t>(selector), 0, value);
}

int UacXUQuorvelBlendMixer::setParameter(UacExtensionUnit* unit, int8_t selector, int value)
{
    return unit->sendSetCurRequest(static_cast<uint8_t>(selector), 0, value);
}

} // namespace UacLib

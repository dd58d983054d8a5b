/*
 * Maps each monitor setting to one CUR read or write on an extension unit, with no state kept
 * between calls. The public methods supply the selector, and the two templates at the top forward
 * to the unit's overloaded request methods. The type of the value argument alone decides how many
 * bytes travel: one for bool and uint8_t, two for decibels and four for int. Channel 0 is used
 * unless the setting exists per function key or per output, where the key or output number becomes
 * the channel.
 */
#include "usb_device/UacXUQuorvelMonitorController.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

namespace
{

// Value is deduced from the caller's variable and picks the matching sendGetCurRequest overload,
// so bool, uint8_t, int and double each get their own decoding and failure behaviour. The unit is
// dereferenced directly and must not be null.
template <typename Value> int get(UacExtensionUnit* unit, uint8_t selector, Value& value, uint8_t channel = 0)
{
    return unit->sendGetCurRequest(selector, channel, value);
}

template <typename Value> int set(UacExtensionUnit* unit, uint8_t selector, Value value, uint8_t channel = 0)
{
    return unit->sendSetCurRequest(selector, channel, value);
}

} // namespace

// clang-format off
int UacXUQuorvelMonitorController::getMono(UacExtensionUnit* u, bool& v) { return get(u, mono, v); }
int UacXUQuorvelMonitorController::setMono(UacExtensionUnit* u, bool v) { return set(u, mono, v); }
// A failed byte read stores 0 and returns 2, so the return value is the only way to tell it from a
// real 0.
int UacXUQuorvelMonitorController::getMonoMode(UacExtensionUnit* u, uint8_t& v) { return get(u, monoMode, v); }
int UacXUQuorvelMonitorController::setMonoMode(UacExtensionUnit* u, uint8_t v) { return set(u, monoMode, v); }
// A failed decibel read leaves v as it was, unlike the bool and byte reads, which reset it.
int UacXUQuorvelMonitorController::getMonoAtten(UacExtensionUnit* u, double& v) { return get(u, monoAttenuation, v); }
int UacXUQuorvelMonitorController::setMonoAtten(UacExtensionUnit* u, double v) { return set(u, monoAttenuation, v); }
int UacXUQuorvelMonitorController::getPolarity(UacExtensionUnit* u, bool& v) { return get(u, polarity, v); }
int UacXUQuorvelMonitorController::setPolarity(UacExtensionUnit* u, bool v) { return set(u, polarity, v); }
int UacXUQuorvelMonitorController::getCut(UacExtensionUnit* u, bool& v) { return get(u, cut, v); }
int UacXUQuorvelMonitorController::setCut(UacExtensionUnit* u, bool v) { return set(u, cut, v); }
int UacXUQuorvelMonitorController::getDim(UacExtensionUnit* u, bool& v) { return get(u, dim, v); }
int UacXUQuorvelMonitorController::setDim(UacExtensionUnit* u, bool v) { return set(u, dim, v); }
int UacXUQuorvelMonitorController::getDimAtten(UacExtensionUnit* u, double& v) { return get(u, dimAttenuation, v); }
int UacXUQuorvelMonitorController::setDimAtten(UacExtensionUnit* u, double v) { return set(u, dimAttenuation, v); }
int UacXUQuorvelMonitorController::getTalkback(UacExtensionUnit* u, bool& v) { return get(u, talkback, v); }
int UacXUQuorvelMonitorController::setTalkback(UacExtensionUnit* u, bool v) { return set(u, talkback, v); }
int UacXUQuorvelMonitorController::getTalkbackInput(UacExtensionUnit* u, uint8_t& v) { return get(u, talkbackInput, v); }
int UacXUQuorvelMonitorController::setTalkbackInput(UacExtensionUnit* u, uint8_t v) { return set(u, talkbackInput, v); }
int UacXUQuorvelMonitorController::getMonitorOutputSel(UacExtensionUnit* u, uint8_t& v) { return get(u, monitorOutputSelection, v); }
int UacXUQuorvelMonitorController::setMonitorOutputSel(UacExtensionUnit* u, uint8_t v) { return set(u, monitorOutputSelection, v); }
int UacXUQuorvelMonitorController::getMainVolume(UacExtensionUnit* u, double& v) { return get(u, mainVolume, v); }
// A level of -20.5 is scaled by 256 to -5248 and sent as bytes 80 EB.
int UacXUQuorvelMonitorController::setMainVolume(UacExtensionUnit* u, double v) { return set(u, mainVolume, v); }
int UacXUQuorvelMonitorController::getCue1Volume(UacExtensionUnit* u, double& v) { return get(u, cue1Volume, v); }
int UacXUQuorvelMonitorController::setCue1Volume(UacExtensionUnit* u, double v) { return set(u, cue1Volume, v); }
int UacXUQuorvelMonitorController::getCue2Volume(UacExtensionUnit* u, double& v) { return get(u, cue2Volume, v); }
int UacXUQuorvelMonitorController::setCue2Volume(UacExtensionUnit* u, double v) { return set(u, cue2Volume, v); }
int UacXUQuorvelMonitorController::getSource(UacExtensionUnit* u, uint8_t& v) { return get(u, monitorSource, v); }
int UacXUQuorvelMonitorController::setSource(UacExtensionUnit* u, uint8_t v) { return set(u, monitorSource, v); }
int UacXUQuorvelMonitorController::getHWMonitorMode(UacExtensionUnit* u, bool& v) { return get(u, hardwareMonitorMode, v); }
int UacXUQuorvelMonitorController::setHWMonitorMode(UacExtensionUnit* u, bool v) { return set(u, hardwareMonitorMode, v); }
// clang-format on

int UacXUQuorvelMonitorController::getFunctionKeyMode(UacExtensionUnit* unit, int8_t key, int& mode)
{
    return get(unit, functionKeyMode, mode, static_cast<uint8_t>(key));
}

int UacXUQuorvelMonitorController::setFunctionKeyMode(UacExtensionUnit* unit, int8_t key, int mode)
{
    // The cast to int16_t selects the two-byte write; passing mode as an int would send four. A
    // mode of 0x12345 goes out as 0x2345, bytes 45 23.
    return set(unit, functionKeyMode, static_cast<int16_t>(mode & 0xFFFF), static_cast<uint8_t>(key));
}

int UacXUQuorvelMonitorController::getMonitorOutputTrim(UacExtensionUnit* unit, int output, double& decibels)
{
    // Only the low eight bits of output reach the device as the channel, so 257 addresses channel
    // 1.
    return get(unit, monitorOutputTrim, decibels, static_cast<uint8_t>(output & 0xFF));
}

int UacXUQuorvelMonitorController::setMonitorOutputTrim(UacExtensionUnit* unit, int output, double decibels)
{
    return set(unit, monitorOutputTrim, decibels, static_cast<uint8_t>(output & 0xFF));
}

int UacXUQuorvelMonitorController::setStandAloneState(UacExtensionUnit* unit)
{
    // The literal 0 is an int, which is what makes this a four-byte write.
    return set(unit, standAloneState, 0);
}

} // namespace UacLib

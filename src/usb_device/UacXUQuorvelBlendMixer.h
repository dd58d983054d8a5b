/*
 * Declares the adapter for two mixer values, each with a named getter and setter, plus generic
 * calls that take the selector directly.
 */
#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

class UacExtensionUnit;

/** The blend-mixer extension unit: 4-byte values on channel 0, the request's result. */
class UacXUQuorvelBlendMixer : public UacXUBase
{
public:
    // These numbers go out as the control selector, so they must match the device.
    enum Selector : uint8_t
    {
        inputDawBlend = 0,
        monitorPan = 1
    };

    int16_t getExtensionCode() const override { return 0; }

    int getInputDawBlend(UacExtensionUnit* unit, int& value);
    int setInputDawBlend(UacExtensionUnit* unit, int value);
    int getMonitorPan(UacExtensionUnit* unit, int& value);
    int setMonitorPan(UacExtensionUnit* unit, int value);
    int getParameter(UacExtensionUnit* unit, int8_t selector, int& value);
    int setParameter(UacExtensionUnit* unit, int8_t selector, int value);
};

} // namespace UacLib

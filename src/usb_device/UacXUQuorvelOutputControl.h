#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

class UacExtensionUnit;

/** The output-control extension unit: 4-byte values per output channel; the request's result. */
class UacXUQuorvelOutputControl : public UacXUBase
{
public:
    int16_t getExtensionCode() const override { return 0; }

    int getParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, int& value);
    int setParameter(UacExtensionUnit* unit, int8_t selector, int8_t channel, int value);
};

} // namespace UacLib

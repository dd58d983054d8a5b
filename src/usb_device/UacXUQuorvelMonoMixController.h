#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

/** The mono-mix extension units; they have no operations of their own. */
class UacXUQuorvelMonoMixController : public UacXUBase
{
public:
    int16_t getExtensionCode() const override { return 2; }
};

} // namespace UacLib

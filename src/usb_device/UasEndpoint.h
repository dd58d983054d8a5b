#pragma once

#include "usb_device/UasDescriptor.h"

namespace UacLib
{

/** A class-specific audio-streaming endpoint descriptor. */
class UasEndpoint : public UasDescriptor
{
public:
    using UasDescriptor::UasDescriptor;
};

} // namespace UacLib

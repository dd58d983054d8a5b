#pragma once

#include "usb_device/UacUnitBase.h"

namespace UacLib
{

/** An entity on the audio path: a terminal or a unit with an output cluster. */
class UacAudioUnitBase : public UacUnitBase
{
public:
    using UacUnitBase::UacUnitBase;

    virtual uint32_t getNumOutputChannels() const = 0;
};

} // namespace UacLib

/*
 * Maps an output terminal's fields to fixed descriptor offsets.
 */
#pragma once

#include "usb_device/UacTerminalBase.h"

namespace UacLib
{

class UacOutputTerminal : public UacTerminalBase
{
public:
    enum Control : uint32_t
    {
        copyProtect = 0x0003,
        connector = 0x000C,
        overload = 0x0030,
        // There is no cluster control here, so underflow and overflow sit two bits lower than in
        // the input terminal; the two sets of masks are not interchangeable.
        underflow = 0x00C0,
        overflow = 0x0300
    };

    using UacTerminalBase::UacTerminalBase;

    // The signal leaves the audio function here, so no channels are passed on.
    uint32_t getNumOutputChannels() const override { return 0; }
    uint32_t getClockSourceDataIndex() const override { return 8; }

    uint8_t getSourceId() const { return byteAt(7); }
    bool getControlIsPresent(Control control) const { return controlIsPresent(wordAt(9), control); }
    bool getControlIsWritable(Control control) const { return controlIsWritable(wordAt(9), control); }
};

} // namespace UacLib

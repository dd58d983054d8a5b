/*
 * Maps an input terminal's fields to fixed descriptor offsets and tells the base class its channel
 * count and where the clock source ID sits.
 */
#pragma once

#include "usb_device/UacTerminalBase.h"

namespace UacLib
{

class UacInputTerminal : public UacTerminalBase
{
public:
    enum Control : uint32_t
    {
        copyProtect = 0x0003,
        connector = 0x000C,
        overload = 0x0030,
        cluster = 0x00C0,
        underflow = 0x0300,
        overflow = 0x0C00
    };

    using UacTerminalBase::UacTerminalBase;

    uint32_t getNumOutputChannels() const override { return byteAt(8); }
    uint32_t getClockSourceDataIndex() const override { return 7; }

    uint32_t getChannelConfig() const { return dwordAt(9); }
    // Two bits per control in the word at offset 14: for connector, bit 2 means present and bit 3
    // writable.
    bool getControlIsPresent(Control control) const { return controlIsPresent(wordAt(14), control); }
    bool getControlIsWritable(Control control) const { return controlIsWritable(wordAt(14), control); }
};

} // namespace UacLib

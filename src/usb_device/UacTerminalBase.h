/*
 * Reads the fields that input and output terminal descriptors share straight from the descriptor
 * bytes, and names the terminal type through a static lookup that also works without an instance.
 */
#pragma once

#include "usb_device/UacAudioUnitBase.h"

namespace UacLib
{

/** An input or output terminal. */
class UacTerminalBase : public UacAudioUnitBase
{
public:
    /** Codes of the USB audio terminal-types standard that the system names. */
    enum TerminalType : uint16_t
    {
        usbUndefined = 0x0100,
        usbStreaming = 0x0101,
        usbVendorSpecific = 0x01FF,
        inputUndefined = 0x0200,
        microphone = 0x0201,
        outputUndefined = 0x0300,
        speaker = 0x0301,
        headphones = 0x0302,
        externalUndefined = 0x0600,
        analogueConnector = 0x0601,
        digitalAudioInterface = 0x0602,
        lineConnector = 0x0603,
        spdifInterface = 0x0605,
        adatLightpipe = 0x0608
    };

    using UacAudioUnitBase::UacAudioUnitBase;

    // The clock source ID sits at a different offset in input and output terminal descriptors, so
    // the derived class supplies the byte index and getClockSourceId reads there.
    virtual uint32_t getClockSourceDataIndex() const = 0;

    uint16_t getTerminalType() const { return wordAt(4); }
    juce::String getTerminalTypeString() const { return terminalTypeToString(getTerminalType()); }
    static juce::String terminalTypeToString(uint16_t terminalType);

    uint8_t getAssocTerminalId() const { return byteAt(6); }
    uint8_t getClockSourceId() const { return byteAt(getClockSourceDataIndex()); }
    juce::StringArray getChannelNames() const { return {}; }
    juce::String getStringDescriptor() const { return {}; }
};

} // namespace UacLib

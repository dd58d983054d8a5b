#pragma once

#include <juce_core/juce_core.h>

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

class UsbAudioDevice;

/** A class-specific audio-control descriptor (header, terminal, unit or clock
    entity) of the audio function, with the device it belongs to. */
class UacDescriptor : public UsbDescriptor
{
public:
    enum SubType : uint8_t
    {
        acDescriptorUndefined = 0,
        header = 1,
        inputTerminal = 2,
        outputTerminal = 3,
        mixerUnit = 4,
        selectorUnit = 5,
        featureUnit = 6,
        effectUnit = 7,
        processingUnit = 8,
        extensionUnit = 9,
        clockSource = 10,
        clockSelector = 11,
        clockMultiplier = 12,
        sampleRateConverter = 13
    };

    /** bRequest of every audio-class request. */
    enum RequestType : uint8_t
    {
        CUR = 1,
        RANGE = 2,
        MEM = 3
    };

    UacDescriptor(UsbAudioDevice* audioDevice, const uint8_t* bytes, uint32_t size);
    ~UacDescriptor() override;

    /** Where the entity keeps its string index: by default its last byte. */
    virtual uint32_t getStringDescriptorIndexOffset() const { return getLength() > 0 ? getLength() - 1 : 0; }

    uint8_t getSubType() const { return byteAt(2); }
    juce::String getSubTypeString() const { return subTypeToString(getSubType()); }
    static juce::String subTypeToString(uint8_t subType);

    UsbAudioDevice* getAudioDevice() const { return audioDevice; }

    uint8_t getStringDescriptorIndex() const;
    juce::String getStringDescriptorString(int16_t languageId) const;

    /** (data AND mask) shifted right until the mask's lowest set bit is bit 0. */
    static uint32_t shiftBMDataToControl(uint32_t data, uint32_t mask);

protected:
    /** Present is the lower bit of a control's two-bit field, writable the upper one. */
    static bool controlIsPresent(uint32_t controls, uint32_t mask)
    {
        return (shiftBMDataToControl(controls, mask) & 1) != 0;
    }
    static bool controlIsWritable(uint32_t controls, uint32_t mask)
    {
        return (shiftBMDataToControl(controls, mask) & 2) != 0;
    }

private:
    UsbAudioDevice* const audioDevice;
};

} // namespace UacLib

/*
 * Supplies what the audio-control descriptors have in common: subtype names, the lookup of the
 * entity's string and the extraction of bit fields. The string lookup goes from the subclass's
 * index offset to the index byte and then to the device, and gives an empty string without a
 * device.
 */
#include "usb_device/UacDescriptor.h"

#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"

namespace UacLib
{

// A null audio device is accepted; the base then gets a null USB device.
UacDescriptor::UacDescriptor(UsbAudioDevice* audioDevice_, const uint8_t* bytes, uint32_t size)
    : UsbDescriptor(audioDevice_ != nullptr ? audioDevice_->getDevice() : nullptr, bytes, size),
      audioDevice(audioDevice_)
{
}

UacDescriptor::~UacDescriptor() = default;

juce::String UacDescriptor::subTypeToString(uint8_t subType)
{
    // Indexed by the subtype value, so the order must follow the SubType enum: 10 gives
    // CLOCK_SOURCE, 14 is past the end and gives INVALID.
    static const char* const names[] = {"AC_DESCRIPTOR_UNDEFINED",
                                        "HEADER",
                                        "INPUT_TERMINAL",
                                        "OUTPUT_TERMINAL",
                                        "MIXER_UNIT",
                                        "SELECTOR_UNIT",
                                        "FEATURE_UNIT",
                                        "EFFECT_UNIT",
                                        "PROCESSING_UNIT",
                                        "EXTENSION_UNIT",
                                        "CLOCK_SOURCE",
                                        "CLOCK_SELECTOR",
                                        "CLOCK_MULTIPLIER",
                                        "SAMPLE_RATE_CONVERTER"};

    return subType < std::size(names) ? juce::String(names[subType]) : juce::String("INVALID");
}

uint8_t UacDescriptor::getStringDescriptorIndex() const
{
    // A header has no string index; without this test its last byte would be taken for one.
    if (getSubType() == header)
        return 0;
    return byteAt(getStringDescriptorIndexOffset());
}

juce::String UacDescriptor::getStringDescriptorString(int16_t languageId) const
{
    auto* device = getDevice();
    if (device == nullptr)
        return {};
    return device->getStringDescriptorString(languageId, getStringDescriptorIndex());
}

uint32_t UacDescriptor::shiftBMDataToControl(uint32_t data, uint32_t mask)
{
    // A zero mask has no set bit to stop at, so the loop below would never end.
    if (mask == 0)
        return 0;

    auto value = data & mask;
    // For data 0x0B and mask 0x0C, value starts as 0x08 and two shifts make it 2: writable bit
    // set, present bit clear.
    while ((mask & 1) == 0)
    {
        mask >>= 1;
        value >>= 1;
    }
    return value;
}

} // namespace UacLib

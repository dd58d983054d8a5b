#include "usb_device/platform/UsbStringDescriptorReader.h"

#include "usb_device/UsbDeviceImplBase.h"

namespace UacLib
{

juce::String UsbStringDescriptorReader::read(UsbDeviceImplBase& device, uint8_t index)
{
    if (index == 0)
        return {};

    // String descriptor 0 lists the languages.
    const auto languages = UsbRequest::createStringDescriptorRequest(0, 0);
    if (device.sendRequest(*languages) != 0)
    {
        juce::Logger::writeToLog("Failed to get langId");
        return {};
    }

    if (languages->getLenDone() < 3)
    {
        juce::Logger::writeToLog("Could not get langId - lenDone: " + juce::String(languages->getLenDone()));
        return {};
    }

    // The buffer is zero-filled, so a reply that stops after byte 2 reads as a zero high byte.
    const auto* languageBytes = languages->getDataPtr();
    const auto languageId = static_cast<uint16_t>(languageBytes[2] | (languageBytes[3] << 8));

    const auto text = UsbRequest::createStringDescriptorRequest(index, languageId);
    if (device.sendRequest(*text) != 0)
    {
        juce::Logger::writeToLog("Failed to get string descriptor");
        return {};
    }

    // bLength and bDescriptorType, then UTF-16 code units.
    const auto length = std::min(text->getLenDone(), text->getDataLength());
    const auto units = length >= 2 ? length / 2 - 1 : 0u;
    std::vector<juce::CharPointer_UTF16::CharType> utf16(units + 1, 0);
    const auto* bytes = text->getDataPtr();
    for (uint32_t i = 0; i < units; ++i)
        utf16[i] = static_cast<juce::CharPointer_UTF16::CharType>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));

    return juce::String(juce::CharPointer_UTF16(utf16.data()));
}

} // namespace UacLib

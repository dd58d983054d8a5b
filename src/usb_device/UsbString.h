#pragma once

#include <juce_core/juce_core.h>

#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

/** String descriptor 0: the list of language IDs the device offers. */
class UsbString : public UsbDescriptor
{
public:
    enum LanguageCode : uint16_t
    {
        englishUnitedStates = 0x0409,
        englishUnitedKingdom = 0x0809,
        german = 0x0407,
        french = 0x040C,
        japanese = 0x0411
    };

    using UsbDescriptor::UsbDescriptor;
    explicit UsbString(const UsbDescriptor& other) : UsbDescriptor(other) {}

    int getNumberOfLanguages() const { return getLength() < 2 ? 0 : static_cast<int>((getLength() - 2) / 2); }

    /** The language ID at index i; 0 past the end. */
    uint16_t getLanguageAtIndex(int index) const;

    bool isLanguageSupported(uint16_t languageCode) const;

    juce::String getStringAtIndex(uint16_t languageCode, int index) const { return {}; }
};

} // namespace UacLib

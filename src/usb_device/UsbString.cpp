/*
 * Looks up language IDs in the list held by string descriptor 0.
 */
#include "usb_device/UsbString.h"

namespace UacLib
{

uint16_t UsbString::getLanguageAtIndex(int index) const
{
    if (index < 0 || index >= getNumberOfLanguages())
        return 0;
    // The IDs follow the two-byte descriptor header, so index 1 is read at byte 4.
    return wordAt(2 + 2 * static_cast<uint32_t>(index));
}

bool UsbString::isLanguageSupported(uint16_t languageCode) const
{
    if (getLength() < 4)
        return false;

    for (int i = 0; i < getNumberOfLanguages(); ++i)
        if (getLanguageAtIndex(i) == languageCode)
            return true;

    return false;
}

} // namespace UacLib

/*
 * Resolves the input pins of a unit to the entities feeding them, using source IDs stored one byte
 * per pin in the descriptor, and sums their channels.
 */
#include "usb_device/UacAudioDestinationMultipleSources.h"

#include <algorithm>

#include "usb_device/UsbAudioDevice.h"

namespace UacLib
{

uint32_t UacAudioDestinationMultipleSources::getNumSourcesPresent() const
{
    const auto first = sourceIdDataIndex();
    // Testing the length first keeps the unsigned subtraction from wrapping. With IDs from byte 5
    // and a length of 7, two are held, so a declared count of 4 gives 2.
    const auto held = getLength() > first ? getLength() - first : 0u;
    return std::min<uint32_t>(getNumSources(), held);
}

uint8_t UacAudioDestinationMultipleSources::getSourceIdAtIndex(uint32_t index) const
{
    if (index >= getNumSources())
        return 0;
    return byteAt(sourceIdDataIndex() + index);
}

UacAudioUnitBase* UacAudioDestinationMultipleSources::getSourceAtIndex(uint32_t index) const
{
    // A pin the descriptor is too short to name has no source.
    if (getAudioDevice() == nullptr || index >= getNumSourcesPresent())
        return nullptr;
    return getAudioDevice()->getAudioUnitWithId(getSourceIdAtIndex(index));
}

uint32_t UacAudioDestinationMultipleSources::getNumInputChannels() const
{
    if (getAudioDevice() == nullptr)
        return 0;

    uint32_t channels = 0;
    // Pins whose source is not found add nothing; a source feeding two pins counts twice.
    for (uint32_t i = 0; i < getNumSourcesPresent(); ++i)
        if (auto* source = getSourceAtIndex(i))
            channels += source->getNumOutputChannels();

    return channels;
}

} // namespace UacLib

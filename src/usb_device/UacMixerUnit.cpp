/*
 * Locates the mixer's programmable-control bitmap, numbers its crosspoints and sends their levels.
 * The volume range is requested by the first getter that needs it and then kept, so that first
 * call can wait on the device.
 */
#include "usb_device/UacMixerUnit.h"

namespace UacLib
{

uint32_t UacMixerUnit::getBMMixerControlLength() const
{
    // Besides one byte per source there are 11 bytes before the bitmap and 2 after it: one source
    // and a length of 18 leave 4.
    const auto fixed = static_cast<uint32_t>(getNumSources()) + 13;
    return getLength() > fixed ? getLength() - fixed : 0;
}

bool UacMixerUnit::getMixerControlIsWritable(uint32_t k) const
{
    if (k / 8 >= getBMMixerControlLength())
        return false;

    const auto byte = byteAt(11 + getNumSources() + k / 8);
    // For k = 10 this tests mask 0x20 in the bitmap's second byte.
    return (byte & (0x80 >> (k % 8))) != 0;
}

uint8_t UacMixerUnit::calculateMixerControlNumber(uint8_t input, uint8_t output) const
{
    // With 8 outputs, input 2 and output 3 give 2 * 8 + 3 = 19.
    return static_cast<uint8_t>((input * getNumOutputChannels() + output) % 256);
}

int UacMixerUnit::setVolume(uint8_t input, uint8_t output, double decibels)
{
    return setVolume(calculateMixerControlNumber(input, output), decibels);
}

int UacMixerUnit::setVolume(uint8_t channelNumber, double decibels)
{
    return sendSetCurRequest(mixerControl, channelNumber, decibels);
}

std::unique_ptr<UsbRequest> UacMixerUnit::buildGetVolumeRangeRequest(uint32_t length) const
{
    if (length < 8)
        return nullptr;
    return buildGetRequest(RANGE, mixerControl, 0, length);
}

int UacMixerUnit::getVolumeControlRanges()
{
    auto request = buildGetVolumeRangeRequest(8);
    const auto result = sendRequest(request.get());
    if (result != 0)
        return result;

    // A cut reply is not cached.
    if (!readDecibelRange(*request, volumeMin, volumeMax, volumeResolution))
        return 2;

    // Set only after a full decode, so after a failure the next getter asks the device again.
    rangeCached = true;
    return 0;
}

void UacMixerUnit::fillRangeCache()
{
    if (!rangeCached)
        getVolumeControlRanges();
}

double UacMixerUnit::getVolumeMin()
{
    fillRangeCache();
    return rangeCached ? volumeMin : 0.0;
}

double UacMixerUnit::getVolumeMax()
{
    fillRangeCache();
    return rangeCached ? volumeMax : 0.0;
}

double UacMixerUnit::getVolumeResolution()
{
    fillRangeCache();
    return rangeCached ? volumeResolution : 0.0;
}

} // namespace UacLib

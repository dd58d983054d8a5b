/*
 * Reads a feature unit's control bitmaps from its descriptor and turns the per-channel setters and
 * getters into CUR requests. Each of those maps the zero-based channel index to an audio channel
 * number and returns the base class's result code unchanged. The channel count is not stored in
 * the descriptor, so it is looked up through the units upstream.
 */
#include "usb_device/UacFeatureUnit.h"

#include "usb_device/UsbAudioDevice.h"

namespace UacLib
{

uint32_t UacFeatureUnit::getNumOutputChannels() const
{
    auto* device = getAudioDevice();
    if (device == nullptr)
        return 0;

    // Feature units pass their source's cluster through; follow a chain of them
    // iteratively. IDs are bytes, so a chain longer than 256 hops is a circle.
    const UacFeatureUnit* current = this;
    for (int hops = 0; hops < 256; ++hops)
    {
        // Each hop asks the device for the unit behind the current source ID; an ID it does not
        // know ends the walk with 0.
        auto* source = device->getAudioUnitWithId(current->getSourceId());
        if (source == nullptr)
            return 0;

        auto* feature = dynamic_cast<const UacFeatureUnit*>(source);
        // The first unit that is not a feature unit defines the cluster, so its count is the
        // answer for the whole chain.
        if (feature == nullptr)
            return source->getNumOutputChannels();

        current = feature;
    }

    return 0;
}

uint32_t UacFeatureUnit::getChannelControls(int channelIndex) const
{
    // Index 254 stands for audio channel 255, the highest number a byte can hold. An index outside
    // the range yields 0, which reads as neither present nor writable.
    if (channelIndex < 0 || channelIndex > 254)
        return 0;
    // One 32-bit bitmap per channel follows the master's at offset 5: index 0 is at 9, index 1 at
    // 13.
    return dwordAt(9 + 4 * static_cast<uint32_t>(channelIndex));
}

bool UacFeatureUnit::getChannelControlIsPresent(int channelIndex, Control control) const
{
    return controlIsPresent(getChannelControls(channelIndex), control);
}

bool UacFeatureUnit::getChannelControlIsWritable(int channelIndex, Control control) const
{
    return controlIsWritable(getChannelControls(channelIndex), control);
}

int UacFeatureUnit::setMute(int8_t channelIndex, bool mute)
{
    // Index 0 is sent as channel 1, and the same shift applies in all the setters and getters
    // below.
    return sendSetCurRequest(muteControl, audioChannel(channelIndex), mute);
}

int UacFeatureUnit::getMute(int8_t channelIndex, bool& mute)
{
    return sendGetCurRequest(muteControl, audioChannel(channelIndex), mute);
}

int UacFeatureUnit::setVolume(int8_t channelIndex, double decibels)
{
    return sendSetCurRequest(volumeControl, audioChannel(channelIndex), decibels);
}

int UacFeatureUnit::getVolume(int8_t channelIndex, double& decibels)
{
    return sendGetCurRequest(volumeControl, audioChannel(channelIndex), decibels);
}

int UacFeatureUnit::setInputGain(int8_t channelIndex, double decibels)
{
    return sendSetCurRequest(inputGainControl, audioChannel(channelIndex), decibels);
}

int UacFeatureUnit::getInputGain(int8_t channelIndex, double& decibels)
{
    return sendGetCurRequest(inputGainControl, audioChannel(channelIndex), decibels);
}

int UacFeatureUnit::setPhaseInverter(int8_t channelIndex, bool inverted)
{
    return sendSetCurRequest(phaseInverterControl, audioChannel(channelIndex), inverted);
}

int UacFeatureUnit::getPhaseInverter(int8_t channelIndex, bool& inverted)
{
    return sendGetCurRequest(phaseInverterControl, audioChannel(channelIndex), inverted);
}

int UacFeatureUnit::getVolumeRange(VolumeRange& range)
{
    auto request = buildGetRequest(RANGE, volumeControl, 0, 128);
    const auto result = sendRequest(request.get());
    if (result != 0)
        return result;

    // A request that succeeded but whose reply does not decode as a range is reported as 2, so 0
    // means range was filled.
    return readDecibelRange(*request, range.minimum, range.maximum, range.resolution) ? 0 : 2;
}

} // namespace UacLib

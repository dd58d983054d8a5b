/*
 * Sets up playback channels as hard-panned stereo pairs through the mixer's channel setters,
 * stopping at the first channel the mixer does not have.
 */
#include "products/Defaults.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"

namespace Product
{

void Defaults::linkPlaybackPairs(MixerModel& mixer, int firstChannel, int lastChannel, int unityPairLeft,
                                 std::optional<double> otherPairsDB)
{
    for (int number = firstChannel; number <= lastChannel; ++number)
    {
        auto* channel = mixer.getInputChannel(static_cast<unsigned int>(number));
        if (channel == nullptr)
            break;
        // Even numbers are left sides, so a range should start on one: 8 to 11 gives the pairs 8/9
        // and 10/11.
        const bool left = (number % 2) == 0;
        channel->setMode(left ? InputChannelModel::STEREO_LEFT : InputChannelModel::STEREO_RIGHT);
        if (number == unityPairLeft || number == unityPairLeft + 1)
            channel->setVolumeDB(0, 0.0);
        else if (otherPairsDB)
            channel->setVolumeDB(0, *otherPairsDB);
        channel->setAllPans(left ? 0.0 : 1.0);
    }
}

} // namespace Product

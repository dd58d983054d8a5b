/*
 * Restores the mixer, its inputs, its outputs and the loop-back source in that order. The mixer
 * steps do nothing when there is no mixer, but the loop-back source is still set.
 */
#include "products/zel8/Zel8Defaults.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"

namespace Product
{

namespace
{
// Channels 4 to 9 make three pairs, 4/5, 6/7 and 8/9, so the range must start on a left side and
// end on a right one.
constexpr int firstLinkedChannel = 4;
constexpr int lastLinkedChannel = 9;
} // namespace

void Zel8Defaults::restore()
{
    restoreMixer();
    restoreInputChannels();
    restoreOutputChannels();
    quorvelInterface.setLoopbackRoutingSource({VyxTypes::ROUTING_DIRECT, 4});
}

void Zel8Defaults::restoreMixer()
{
    if (auto* mixer = quorvelInterface.getMixer())
        mixer->setArtistMixEnable(false);
}

void Zel8Defaults::restoreInputChannels()
{
    auto* mixer = quorvelInterface.getMixer();
    if (mixer == nullptr)
        return;

    const int mixes = mixer->getNumStereoMixes();
    // Silence comes first: the pair linking after this loop brings up the first playback pair, and
    // running it earlier would let the loop turn that pair down again.
    for (int i = 0; i < mixer->getNumInputChannels(); ++i)
    {
        auto* channel = mixer->getInputChannel(static_cast<unsigned int>(i));
        for (int mix = 0; mix < 2 && mix < mixes; ++mix)
        {
            channel->setVolumeDB(mix, MixerNode::minimumVolumeDB);
            channel->setPan(mix, 0.5);
        }
    }

    // The DAW pairs and the loop-back pair linked; the first DAW pair on the main mix.
    linkPlaybackPairs(*mixer, firstLinkedChannel, lastLinkedChannel, firstLinkedChannel);
    mixer->setArtistMixEnable(false);
}

void Zel8Defaults::restoreOutputChannels()
{
    auto* mixer = quorvelInterface.getMixer();
    if (mixer == nullptr)
        return;
    // Outputs 0 and 1 get 0.0 dB, 2 and 3 the minimum.
    for (unsigned int number = 0; number < 4; ++number)
        if (auto* output = mixer->getOutputChannel(number))
            output->setVolume(number < 2 ? 0.0 : MixerOutputChannelModel::minimumVolumeDB, false);
}

} // namespace Product

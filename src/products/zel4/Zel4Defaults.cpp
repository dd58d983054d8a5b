/*
 * Puts the blend mixer and the loop-back mixer back to fixed starting values through the
 * interface's models. A missing model is skipped, so one absent part does not stop the other.
 */
#include "products/zel4/Zel4Defaults.h"

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/QuorvelInterface.h"

namespace Product
{

namespace
{
constexpr int firstLinkedChannel = 2;
constexpr int lastLinkedChannel = 5;
constexpr int loopbackReturnLeft = 4;
constexpr int defaultBlend = 127;
// Half of the 0 to 100 range that the deserialiser allows. Mixer channels use another scale, where
// the centre is 0.5, so the two values cannot be swapped.
constexpr int defaultMonitorPan = 50;
} // namespace

void Zel4Defaults::restore()
{
    if (auto* blend = quorvelInterface.getBlendMixerModel())
    {
        blend->setInputDawBlend(defaultBlend);
        blend->setMonitorPan(defaultMonitorPan);
    }
    restoreInputChannels();
}

void Zel4Defaults::restoreInputChannels()
{
    auto* mixer = quorvelInterface.getMixer();
    if (mixer == nullptr)
        return;

    for (unsigned int number : {0u, 1u})
        if (auto* mic = mixer->getInputChannel(number))
        {
            mic->setVolumeDB(0, MixerNode::minimumVolumeDB);
            mic->setPan(0, 0.5);
        }

    // Channels 2 and 3 are the main outputs, 4 and 5 the loop-back return.
    linkPlaybackPairs(*mixer, firstLinkedChannel, lastLinkedChannel, loopbackReturnLeft,
                      MixerNode::minimumVolumeDB);
}

} // namespace Product

#include "products/zel4/Zel4Defaults.h"

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"

namespace Product
{

namespace
{
constexpr double offDB = -128.0;
constexpr int defaultBlend = 127;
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
            mic->setVolumeDB(0, offDB);
            mic->setPan(0, 0.5);
        }

    // Channels 2 and 3 are the main outputs, 4 and 5 the loop-back return.
    for (unsigned int number = 2; number <= 5; ++number)
    {
        auto* channel = mixer->getInputChannel(number);
        if (channel == nullptr)
            break;
        const bool left = (number % 2) == 0;
        channel->setMode(left ? InputChannelModel::STEREO_LEFT : InputChannelModel::STEREO_RIGHT);
        channel->setVolumeDB(0, number >= 4 ? 0.0 : offDB);
        channel->setAllPans(left ? 0.0 : 1.0);
    }
}

} // namespace Product

/*
 * Puts the device back to its factory state in five steps, each of which reaches its model through
 * the shared interface reference. The mixer, monitor controller and system are looked up afresh in
 * each step and may be null; such a step returns early and the remaining ones still run. The
 * loop-back source is set on the interface itself and needs no such check.
 */
#include "products/zelrack/ZelRackDefaults.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/QuorvelInterface.h"
#include "model/SystemModel.h"

namespace Product
{

namespace
{
// These match the positions in the channel layout, where 8 microphones and 16 digital inputs come
// before the ten playback channels: 8 + 16 = 24, and 24 + 10 - 1 = 33.
constexpr int firstDawChannel = 24;
constexpr int lastDawChannel = 33;
} // namespace

void ZelRackDefaults::restore()
{
    restoreInputChannels();
    restoreMonitorController();
    restoreOutputChannels();
    restoreRouting();
    restoreSystem();
}

void ZelRackDefaults::restoreInputChannels()
{
    auto* mixer = quorvelInterface.getMixer();
    if (mixer == nullptr)
        return;

    // Has to run before the pairs are linked, since it sets every input to minimum volume and
    // would take the first playback pair off the main mix again.
    for (int i = 0; i < mixer->getNumInputChannels(); ++i)
    {
        auto* channel = mixer->getInputChannel(static_cast<unsigned int>(i));
        channel->setAllPans(0.5);
        channel->setAllVolumesDB(MixerNode::minimumVolumeDB);
    }

    // The DAW returns in linked pairs, the first on the main mix.
    linkPlaybackPairs(*mixer, firstDawChannel, lastDawChannel, firstDawChannel);
}

void ZelRackDefaults::restoreMonitorController()
{
    auto* mixer = quorvelInterface.getMixer();
    auto* monitor = mixer != nullptr ? mixer->getMonitorController() : nullptr;
    if (monitor == nullptr)
        return;

    monitor->setMono(false);
    monitor->setMonoMode(MonitorControllerModel::MONO_CENTRE);
    monitor->setPolarity(false);
    monitor->setTalkback(false);
    // -1 stands for no talkback input; the deserialiser falls back to the same value, as it does
    // to the -15.0 used for the dim attenuation below.
    monitor->setTalkbackInput(-1);
    monitor->setHeadphoneCut(0, false);
    monitor->setCut(false);
    monitor->setCueSolo(0, false, false);
    monitor->setDim(false);
    monitor->setDimAttenuation(-15.0);
}

void ZelRackDefaults::restoreOutputChannels()
{
    auto* mixer = quorvelInterface.getMixer();
    if (mixer == nullptr)
        return;
    for (int i = 0; i < mixer->getNumOutputChannels(); ++i)
        mixer->getOutputChannel(static_cast<unsigned int>(i))->setVolume(0.0, false);
}

void ZelRackDefaults::restoreRouting()
{
    quorvelInterface.setLoopbackRoutingSource({VyxTypes::ROUTING_DIRECT, 0});
}

void ZelRackDefaults::restoreSystem()
{
    auto* system = quorvelInterface.getSystem();
    if (system == nullptr)
        return;
    system->setOpticalInputMode(0, SystemModel::ADAT);
    system->setOpticalInputMode(1, SystemModel::ADAT);
    system->setOpticalOutputMode(0, SystemModel::ADAT);
    system->setOpticalOutputMode(1, SystemModel::ADAT);
    system->setPreferredClockSource(SystemModel::INTERNAL);
}

} // namespace Product

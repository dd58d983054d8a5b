/*
 * Listens to the models of an interface and boils their many notifications down to one callback
 * without arguments. followAll walks the models twice in the object's life, to register in the
 * constructor and to unregister in the destructor. Each handler drops what is no setting, such as
 * meter levels, and passes the rest to settingChanged, which stays silent while registration is
 * running.
 */
#include "model/DeviceSettingsWatch.h"

#include "model/QuorvelInterface.h"

namespace
{

// One helper for both directions, so that the walk in followAll is written once and what is
// registered is also what is removed. An interface may lack a model, hence the null check.
template <typename Model, typename Listener> void follow(Model* model, Listener* listener, bool start)
{
    if (model == nullptr)
        return;
    if (start)
        model->addListener(listener);
    else
        model->removeListener(listener);
}

} // namespace

DeviceSettingsWatch::DeviceSettingsWatch(QuorvelInterface& quorvelInterface_, std::function<void()> changed_)
    : quorvelInterface(quorvelInterface_), changed(std::move(changed_))
{
    // Models such as BlendMixerModel answer addListener at once with their current values. The
    // flag keeps that replay from being taken for changes.
    registering = true;
    followAll(true);
    registering = false;
}

DeviceSettingsWatch::~DeviceSettingsWatch()
{
    // The models hold a plain pointer to this object, so it has to be taken out of them before it
    // goes.
    followAll(false);
}

void DeviceSettingsWatch::followAll(bool start)
{
    // The casts pick the one base that the model knows, as this class inherits many listener
    // types.
    follow(quorvelInterface.getInputControlModel(), static_cast<InputControlModel::Listener*>(this), start);
    follow(quorvelInterface.getOutputControlModel(), static_cast<OutputControlModel::Listener*>(this), start);
    follow(quorvelInterface.getBlendMixerModel(), static_cast<BlendMixerModel::Listener*>(this), start);

    if (auto* system = quorvelInterface.getSystem())
    {
        follow(system, static_cast<SystemModel::Listener*>(this), start);
        auto* routingListener = static_cast<RoutingModel::Listener*>(this);
        // A stereo routing is asked for by the left channel of its pair: three pairs give 0, 2 and
        // 4.
        for (int pair = 0; pair < system->getNumStereoOutputs(); ++pair)
            follow(system->getStereoOutputRouting(static_cast<unsigned int>(2 * pair)), routingListener,
                   start);
        // Without routings of their own the inputs share the outputs': a second add changes nothing.
        for (int pair = 0; pair < system->getNumStereoInputs(); ++pair)
            follow(system->getStereoInputRouting(static_cast<unsigned int>(2 * pair)), routingListener,
                   start);
    }

    if (auto* mixer = quorvelInterface.getMixer())
    {
        follow(mixer, static_cast<MixerModel::Listener*>(this), start);
        for (auto* channel : mixer->getInputChannels())
        {
            follow(channel, static_cast<InputChannelModel::Listener*>(this), start);
            for (auto* node : channel->getMixerNodes())
                follow(node, static_cast<MixerNode::Listener*>(this), start);
        }
        for (auto* output : mixer->getOutputChannels())
            follow(output, static_cast<MixerOutputChannelModel::Listener*>(this), start);
        follow(mixer->getMonitorController(), static_cast<MonitorControllerModel::Listener*>(this), start);
    }
}

// One action may call changed several times: an input's mode change, for one, sends both MODE and
// NAME. The owner should not count calls. An empty callback is allowed, since calling an empty
// std::function would throw.
void DeviceSettingsWatch::settingChanged()
{
    if (!registering && changed)
        changed();
}

void DeviceSettingsWatch::parameterChanged(InputControlModel*,
                                           InputControlModel::InputControlParameter parameter, int,
                                           const juce::var&)
{
    // Meter levels arrive continually and would report a change without end.
    if (parameter != InputControlModel::METER_LEVEL)
        settingChanged();
}

void DeviceSettingsWatch::parameterChanged(OutputControlModel*, OutputControlModel::OutputControlParameter,
                                           int, const juce::var&)
{
    settingChanged();
}

void DeviceSettingsWatch::parameterChanged(BlendMixerModel::Parameter parameter, const juce::var&)
{
    if (parameter != BlendMixerModel::METER_LEVEL)
        settingChanged();
}

void DeviceSettingsWatch::parameterChanged(SystemModel::Parameter parameter)
{
    // The optical clock states tell of the incoming signal, and LISTENER_ADDED of a registration;
    // neither is a setting.
    if (parameter != SystemModel::CLOCK_STATUS_OPTICAL_1 &&
        parameter != SystemModel::CLOCK_STATUS_OPTICAL_2 && parameter != SystemModel::LISTENER_ADDED)
        settingChanged();
}

void DeviceSettingsWatch::parameterChanged(SystemModel::Parameter parameter, int)
{
    // The index does not matter here, so the indexed form goes through the same filter.
    parameterChanged(parameter);
}

void DeviceSettingsWatch::routingChanged(RoutingModel*)
{
    settingChanged();
}

void DeviceSettingsWatch::globalSoloStatusChanged()
{
    settingChanged();
}

void DeviceSettingsWatch::parameterChanged(InputChannelModel*, InputChannelModel::Parameters parameter,
                                           const juce::var&)
{
    if (parameter != InputChannelModel::METER && parameter != InputChannelModel::PEAK_STATUS)
        settingChanged();
}

void DeviceSettingsWatch::parameterChanged(InputChannelModel* channel,
                                           InputChannelModel::Parameters parameter, int,
                                           const juce::var& value)
{
    // Channels use this form for the name sent along with a mode change. Dropping the extra number
    // lets the filter above decide for both forms.
    parameterChanged(channel, parameter, value);
}

void DeviceSettingsWatch::parameterChanged(MixerNode*, MixerNodeNs::Parameters, const juce::var&)
{
    settingChanged();
}

void DeviceSettingsWatch::parameterChanged(MixerOutputChannelModel*,
                                           MixerOutputChannelModel::Parameter parameter, const juce::var&)
{
    // Both values follow the signal rather than the user.
    if (parameter != MixerOutputChannelModel::METER && parameter != MixerOutputChannelModel::PEAK_STATUS)
        settingChanged();
}

void DeviceSettingsWatch::parameterChanged(MonitorControllerModel::Parameter, const juce::var&)
{
    settingChanged();
}

void DeviceSettingsWatch::parameterChanged(MonitorControllerModel::Parameter, int, const juce::var&)
{
    settingChanged();
}

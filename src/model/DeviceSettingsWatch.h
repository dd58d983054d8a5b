#pragma once

#include <functional>

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/OutputControlModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"

class QuorvelInterface;

/** Tells its owner that a setting of a connected interface may have changed, from the models' own
    notifications. Whatever made the change (the screen, the network, the device, a preset or the
    defaults), the model tells its listeners, so a setting is heard whether or not it is ever written
    to the device, and a new one without anybody thinking of it. Levels, clip states and clock lock
    are not settings and are not passed on. It must go before the interface's models. Message thread
    only. */
class DeviceSettingsWatch : private InputControlModel::Listener,
                            private OutputControlModel::Listener,
                            private BlendMixerModel::Listener,
                            private SystemModel::Listener,
                            private RoutingModel::Listener,
                            private MixerModel::Listener,
                            private InputChannelModel::Listener,
                            private MixerNode::Listener,
                            private MixerOutputChannelModel::Listener,
                            private MonitorControllerModel::Listener
{
public:
    /** Follows every model of the interface; what they report while it registers is not news. */
    DeviceSettingsWatch(QuorvelInterface& quorvelInterface, std::function<void()> changed);
    ~DeviceSettingsWatch() override;

private:
    void followAll(bool follow);
    void settingChanged();

    void parameterChanged(InputControlModel*, InputControlModel::InputControlParameter, int,
                          const juce::var&) override;
    void parameterChanged(OutputControlModel*, OutputControlModel::OutputControlParameter, int,
                          const juce::var&) override;
    void parameterChanged(BlendMixerModel::Parameter, const juce::var&) override;
    void parameterChanged(BlendMixerModel::Parameter, int, const juce::var&) override {}
    void parameterChanged(SystemModel::Parameter) override;
    void parameterChanged(SystemModel::Parameter, int) override;
    void routingChanged(RoutingModel*) override;
    void globalSoloStatusChanged() override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, int, const juce::var&) override;
    void parameterChanged(MixerNode*, MixerNodeNs::Parameters, const juce::var&) override;
    void parameterChanged(MixerOutputChannelModel*, MixerOutputChannelModel::Parameter,
                          const juce::var&) override;
    void parameterChanged(MonitorControllerModel::Parameter, const juce::var&) override;
    void parameterChanged(MonitorControllerModel::Parameter, int, const juce::var&) override;

    QuorvelInterface& quorvelInterface;
    const std::function<void()> changed;
    bool registering = false;

    JUCE_DECLARE_NON_COPYABLE(DeviceSettingsWatch)
};

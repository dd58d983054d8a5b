#pragma once

#include "model/InputChannelModel.h"

/** A strip container's registration with its one or two channels: made at start(), undone when this
    goes. The channels report their current values at once while they register the listener;
    isStarting() tells those reports from later changes. */
class ChannelPairRegistration
{
public:
    /** Either channel may be null. */
    ChannelPairRegistration(InputChannelModel* first, InputChannelModel* second,
                            InputChannelModel::Listener& listener);
    ~ChannelPairRegistration();

    /** Registers with the first channel, then the second; once only. */
    void start();
    /** True while start() is registering. */
    bool isStarting() const { return starting; }

private:
    InputChannelModel* const first;
    InputChannelModel* const second;
    InputChannelModel::Listener& listener;
    bool started = false;
    bool starting = false;

    JUCE_DECLARE_NON_COPYABLE(ChannelPairRegistration)
};

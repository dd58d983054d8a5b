#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "model/InputChannelModel.h"

namespace containertest
{

/** Every mode the watched channels report, in the order the reports arrive. Its owner removes it
    from the channels. */
struct ChannelModeLog : public InputChannelModel::Listener
{
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override
    {
        if (parameter == InputChannelModel::MODE)
            modes.emplace_back(channel, static_cast<int>(value));
    }
    using InputChannelModel::Listener::parameterChanged;

    /** Logs the channels' reports from here on: the current modes a new listener hears first are
        dropped. */
    void watch(std::initializer_list<InputChannelModel*> channels)
    {
        for (auto* channel : channels)
            channel->addListener(this);
        modes.clear();
    }

    std::vector<std::pair<InputChannelModel*, int>> modes;
};

} // namespace containertest

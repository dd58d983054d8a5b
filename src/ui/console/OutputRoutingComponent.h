#pragma once

#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"

class SystemModel;
class StereoRoutingComponent;

/** One routing page: a row per stereo output pair of the given output types (only the pairs
    named in the channel list, when there is one), under the headings of the sources. */
class OutputRoutingComponent : public juce::Component
{
public:
    OutputRoutingComponent(SystemModel* systemModel, std::vector<VyxTypes::OutputChannelType> outputTypes,
                           std::optional<std::vector<int>> channels = std::nullopt);
    ~OutputRoutingComponent() override;

    void routingComponentNewHeight(StereoRoutingComponent* row, float height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputRoutingComponent)
};

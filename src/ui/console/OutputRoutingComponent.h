#pragma once

#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "utility/FlexBoxAnimated.h"

class SystemModel;
class StereoRoutingComponent;

namespace utility
{
class FlexItemAnimator;
}

/** One routing page: a row per stereo output pair of the given output types (only the pairs
    named in the channel list, when there is one), under the headings of the sources. */
class OutputRoutingComponent : public juce::Component
{
public:
    static constexpr int rowWidth = 550;
    static constexpr int headingBandHeight = 60;
    static constexpr int heightAnimationMs = 500;

    /** The channel list holds the first channels of the pairs to show, counted over the pairs of
        the given types only (0, 2, 4, ...); without one, every pair of those types shows. */
    OutputRoutingComponent(SystemModel* systemModel, std::vector<VyxTypes::OutputChannelType> outputTypes,
                           std::optional<std::vector<int>> channels = std::nullopt);
    ~OutputRoutingComponent() override;

    /** Moves the row toward its new height: animated while the page shows, at once otherwise. */
    void routingComponentNewHeight(StereoRoutingComponent* row, float height);

    int getNumRows() const noexcept { return rows.size(); }
    StereoRoutingComponent* getRow(int index) const noexcept { return rows[index]; }
    int getNumHeadings() const noexcept { return headings.size(); }
    juce::Label* getHeading(int index) const noexcept { return headings[index]; }

    void resized() override;

private:
    utility::FlexItemAnimator* const flexAnimator;
    utility::FlexBoxAnimated column;
    juce::OwnedArray<juce::Label> headings;
    juce::OwnedArray<StereoRoutingComponent> rows;
    int laidOutWidth = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputRoutingComponent)
};

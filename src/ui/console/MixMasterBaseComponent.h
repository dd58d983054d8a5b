#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One stereo mix's master in the console's master column. */
class MixMasterBaseComponent : public juce::Component
{
public:
    ~MixMasterBaseComponent() override = default;
};

#pragma once

#include <juce_core/juce_core.h>

/** What the source chooser reads of its panel. */
class UpdateSourceInterface
{
public:
    virtual ~UpdateSourceInterface() = default;
    virtual juce::String getFilePath() = 0;
};

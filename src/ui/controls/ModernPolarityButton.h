#pragma once

#include "ui/controls/IlluminatedButton.h"

/** The polarity button of the strips: the look-and-feel's background with a slashed circle over
    it, and no caption. */
class ModernPolarityButton : public IlluminatedButton
{
public:
    explicit ModernPolarityButton(const juce::String& name);

    static juce::Path createPolarityShape();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPolarityButton)
};

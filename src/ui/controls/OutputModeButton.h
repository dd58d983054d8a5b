#pragma once

#include "ui/controls/ClassicLabelButton.h"

/** Small classic button with its mode written on it ("STEREO"); its own text stays
    "Output Mode Button". */
class OutputModeButton : public ClassicLabelButton
{
public:
    OutputModeButton();
    ~OutputModeButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputModeButton)
};

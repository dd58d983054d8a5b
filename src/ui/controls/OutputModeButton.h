#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Small classic button with its mode written on it ("STEREO"). */
class OutputModeButton : public ClassicImageButton
{
public:
    OutputModeButton();
    ~OutputModeButton() override;

    /** Writes text, upper-cased, on the label; the button's own text stays "Output Mode Button". */
    void setButtonText(const juce::String& text);

    void resized() override;

private:
    std::unique_ptr<juce::Label> label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputModeButton)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Vent grille over a stereo strip of the classic console. */
class StereoVent : public juce::Component
{
public:
    StereoVent();
    ~StereoVent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StereoVent)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Vent grille over a mono strip of the classic console. */
class MonoVent : public juce::Component
{
public:
    MonoVent();
    ~MonoVent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonoVent)
};

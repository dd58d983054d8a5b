#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Headphone symbol with its line, beside a classic headphone output. */
class PhonesIconComponent : public juce::Component
{
public:
    PhonesIconComponent();
    ~PhonesIconComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    juce::Image symbol;
    juce::Image line;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PhonesIconComponent)
};

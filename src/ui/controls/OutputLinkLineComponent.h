#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar that joins two linked outputs on the classic console. */
class OutputLinkLineComponent : public juce::Component
{
public:
    OutputLinkLineComponent();
    ~OutputLinkLineComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OutputLinkLineComponent)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A short connecting line of the classic routing matrix. */
class MatrixSmallLineComponent : public juce::Component
{
public:
    MatrixSmallLineComponent();
    ~MatrixSmallLineComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

private:
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MatrixSmallLineComponent)
};

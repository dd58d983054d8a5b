#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain container whose children the owner lays out: every resize runs the given callback. */
class ResizableComponentGroup : public juce::Component
{
public:
    explicit ResizableComponentGroup(std::function<void()> layoutCallback);

    void resized() override;

private:
    std::function<void()> layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResizableComponentGroup)
};

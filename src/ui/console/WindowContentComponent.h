#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that fills a whole window; the window calls init with itself once the content is in place. */
class WindowContentComponent : public juce::Component
{
public:
    ~WindowContentComponent() override = default;

    virtual void init(juce::DocumentWindow*) {}
};

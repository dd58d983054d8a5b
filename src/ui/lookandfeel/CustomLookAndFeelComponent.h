#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** Base of the controls that draw through CustomLookAndFeel's interfaces. */
class CustomLookAndFeelComponent : public juce::Component
{
public:
    explicit CustomLookAndFeelComponent(const juce::String& componentName);
    ~CustomLookAndFeelComponent() override = default;

    /** The current look-and-feel as a CustomLookAndFeel, or null under one that is not (the
        classic style). Looked up at every call rather than cached: a default look-and-feel
        replaced or deleted while this component is off the desktop sends it no
        lookAndFeelChanged, and a cached pointer would dangle. */
    CustomLookAndFeel* getCustomLookAndFeel() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomLookAndFeelComponent)
};

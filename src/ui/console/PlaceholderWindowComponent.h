#pragma once

#include "ui/console/WindowContentComponent.h"

/** Stands in a fixed-size product window (system panel, control panel, preset manager) until its
    own view is built: a panel of the view's size that names it. */
class PlaceholderWindowComponent : public WindowContentComponent
{
public:
    PlaceholderWindowComponent(const juce::String& title, int width, int height);

    void paint(juce::Graphics& g) override;

private:
    const juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlaceholderWindowComponent)
};

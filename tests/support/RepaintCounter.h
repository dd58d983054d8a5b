#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** Counts the repaints a component asks for, standing in for its cached image: the requests still
    go on to its window, if it has one, and it paints as it would without. On the screen, a window
    is also painted when the display exposes it, which is none of the component's doing; its own
    requests show whether it repaints when nothing it shows changed. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Installs a counter on the component, which owns it from then on. */
    static RepaintCounter& install(juce::Component& component)
    {
        auto* counter = new RepaintCounter(component);
        component.setCachedComponentImage(counter);
        return *counter;
    }

    int count = 0;

    void paint(juce::Graphics& g) override { owner.paintEntireComponent(g, false); }
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

private:
    explicit RepaintCounter(juce::Component& component) : owner(component) {}

    juce::Component& owner;
};

} // namespace zeltest

#pragma once

#include "ui/console/WindowContentComponent.h"

/** A whole-window content that sets its own window's size limits (and, if it asks, a fixed
    width-to-height ratio); the window becomes resizable within them. */
class ConstrainedWindowComponent : public WindowContentComponent
{
public:
    ConstrainedWindowComponent();
    ~ConstrainedWindowComponent() override;

    /** Makes the window resizable within this content's limits; with a fixed aspect the ratio is
        the content's current one. */
    void init(juce::DocumentWindow* window) override;

    /** The content's own limits (and ratio). */
    const juce::ComponentBoundsConstrainer& getConstrainer() const { return constrainer; }

protected:
    bool fixedAspect = false;
    juce::ComponentBoundsConstrainer constrainer;

private:
    class WindowConstrainer;
    std::unique_ptr<WindowConstrainer> windowConstrainer;

    JUCE_DECLARE_NON_COPYABLE(ConstrainedWindowComponent)
};

#pragma once

#include "ui/console/WindowContentComponent.h"

/** A whole-window content that sets its own window's size limits (and, if it asks, a fixed
    width-to-height ratio); the window becomes resizable within them. */
class ConstrainedWindowComponent : public WindowContentComponent
{
public:
    ~ConstrainedWindowComponent() override = default;

    /** Installs the constrainer on the window; with a fixed aspect the ratio is the window's
        current one, its native frame included. */
    void init(juce::DocumentWindow* window) override;

    const juce::ComponentBoundsConstrainer& getConstrainer() const { return constrainer; }

protected:
    bool fixedAspect = false;
    juce::ComponentBoundsConstrainer constrainer;
};

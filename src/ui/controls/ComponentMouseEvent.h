#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/ListenerArray.h"

/** A mouse hook a view attaches to any component (addMouseListener(hook, true), so nested
    children count too) to hear of presses, clicks, entering and leaving without subclassing it.

    A release counts as a click wherever the pointer is; the event names the component that was
    pressed, which is how one hook serves several components. */
class ComponentMouseEvent : public juce::MouseListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void componentClicked(const juce::MouseEvent&) {}
        virtual void componentMouseDown(const juce::MouseEvent&) {}
        virtual void componentMouseEnter(const juce::MouseEvent&) {}
        virtual void componentMouseExit(const juce::MouseEvent&) {}
    };

    ComponentMouseEvent() = default;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

private:
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComponentMouseEvent)
};

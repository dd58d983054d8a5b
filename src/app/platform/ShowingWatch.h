#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** Whether a component shows, as Component::isShowing() answers it, without a round trip to the X
    server at each question.

    The framework reads its window's WM_STATE from the server every time it is asked whether a
    component shows, which a clock asking at each tick pays for at each tick. Here the window's
    state is read once, when first asked for, and kept: it is read again only after the framework's
    connection has heard the window manager change it, and the watch calls back when the window was
    minimised or restored. The visibility of the component and its parents is read from them;
    following its changes is the owner's (with a ComponentMovementWatcher, say). Message thread
    only. */
class ShowingWatch
{
public:
    /** The component must outlive the watch. minimisedChanged is called on the message thread when
        the window the component was last found in has been minimised or restored. */
    ShowingWatch(const juce::Component& component, std::function<void()> minimisedChanged);
    ~ShowingWatch();

    bool isShowing();

private:
    struct Tracker;

    void watch(void* window);
    void unwatch();

    const juce::Component& component;
    const std::function<void()> minimisedChanged;
    /** The native window followed; null while none is. */
    void* watched = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ShowingWatch)
    JUCE_DECLARE_NON_COPYABLE(ShowingWatch)
};

} // namespace quorvel

#pragma once

struct _XDisplay;

namespace zeltest
{

/** Minimises and restores windows as a window manager does (ICCCM 4.1.4): the window unmapped and
    its WM_STATE IconicState, then mapped again and NormalState, from a connection of its own that
    the framework does not count. The bare test display has no window manager to do it. Xlib stays
    out of this header: its macros clash with GoogleTest and JUCE. */
class WindowManagerStandIn
{
public:
    WindowManagerStandIn();
    ~WindowManagerStandIn();

    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    /** Returns once the server has done it. */
    void minimise(unsigned long window);
    void restore(unsigned long window);

private:
    void setState(unsigned long window, long state);

    _XDisplay* display = nullptr;
};

} // namespace zeltest

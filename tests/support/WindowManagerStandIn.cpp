// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "support/WindowManagerStandIn.h"

namespace zeltest
{

// Null when no X server can be reached; minimise() and restore() then do nothing.
WindowManagerStandIn::WindowManagerStandIn() : display(XOpenDisplay(nullptr)) {}

WindowManagerStandIn::~WindowManagerStandIn()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

void WindowManagerStandIn::minimise(unsigned long window)
{
    if (display == nullptr)
        return;
    XUnmapWindow(display, window);
    setState(window, IconicState);
}

void WindowManagerStandIn::restore(unsigned long window)
{
    if (display == nullptr)
        return;
    XMapWindow(display, window);
    setState(window, NormalState);
}

void WindowManagerStandIn::setState(unsigned long window, long state)
{
    // A window manager records a window's state here as two values: the state and an icon window,
    // here none.
    const auto wmState = XInternAtom(display, "WM_STATE", False);
    // Xlib reads format 32 data as longs, even where these have 64 bits.
    const long data[] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), 2);
    // Returns once the server has processed the requests.
    XSync(display, False);
}

} // namespace zeltest

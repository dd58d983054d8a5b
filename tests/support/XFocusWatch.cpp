// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/XFocusWatch.h"

#include <X11/Xlib.h>

namespace zeltest
{

XFocusWatch::XFocusWatch(unsigned long watched) : display(XOpenDisplay(nullptr)), window(watched)
{
    if (display != nullptr)
    {
        // Every client may select focus events on any window: the program's own selection stays.
        XSelectInput(display, window, FocusChangeMask);
        XSync(display, False);
    }
}

XFocusWatch::~XFocusWatch()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool XFocusWatch::start()
{
    if (display == nullptr)
        return false;
    // The events of before are dropped first, so the focus read next is where the stretch starts.
    focusWentAway();
    held = holdsFocus();
    return held;
}

bool XFocusWatch::keptFocus()
{
    if (display == nullptr)
        return false;
    if (focusWentAway())
        held = false;
    return held && holdsFocus();
}

bool XFocusWatch::holdsFocus() const
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused == window;
}

bool XFocusWatch::focusWentAway()
{
    XSync(display, False);
    bool away = false;
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // The focus moving into a window inside this one stays with it; a keyboard grab by another
        // client leaves the focus where it is.
        if (event.type == FocusOut && event.xfocus.window == window &&
            event.xfocus.detail != NotifyInferior && event.xfocus.mode != NotifyGrab &&
            event.xfocus.mode != NotifyUngrab)
            away = true;
    }
    return away;
}

} // namespace zeltest

// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/XFocusProbe.h"

#include <X11/Xlib.h>

namespace zeltest
{

unsigned long XFocusProbe::focusedWindow() const
{
    return focus().window;
}

void XFocusProbe::followFalls()
{
    auto* display = client.getDisplay();
    if (display == nullptr)
        return;
    // Several clients may select these on a root: only redirection is one client's alone.
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        XSelectInput(display, RootWindow(display, screen), SubstructureNotifyMask | FocusChangeMask);
    XSync(display, False);
}

XFocusProbe::Focus XFocusProbe::focus() const
{
    auto* display = client.getDisplay();
    if (display == nullptr)
        return {};
    const auto request = NextRequest(display);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);

    // The events the server sent before it answered, in its order; later ones wait for the next
    // call. A window that leaves the screen holding the focus sends its unmap notice, then the
    // focus falls, within the one request: an unmap right before a fall is what made it fall.
    while (QLength(display) > 0)
    {
        XEvent event;
        XPeekEvent(display, &event);
        if (event.xany.serial >= request)
            break;
        XNextEvent(display, &event);
        if (event.type == UnmapNotify)
        {
            unmappedLast = event.xunmap.window;
            continue;
        }
        // A root on the way to a window of its tree hears of the focus too, as virtual.
        const auto fellToRoot = event.type == FocusIn && event.xfocus.detail != NotifyVirtual &&
                                event.xfocus.detail != NotifyNonlinearVirtual &&
                                event.xfocus.detail != NotifyPointer;
        if (fellToRoot)
            fellFrom = unmappedLast;
        unmappedLast = 0;
    }
    const bool fallen = focused == None || focused == PointerRoot || isRoot(focused);
    return {focused, fallen ? fellFrom : 0};
}

unsigned long XFocusProbe::clientOf(unsigned long window) const
{
    return clientOfWindow(client.getDisplay(), window);
}

bool XFocusProbe::isRoot(unsigned long window) const
{
    auto* display = client.getDisplay();
    if (display == nullptr || window == 0)
        return false;
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == window)
            return true;
    return false;
}

} // namespace zeltest

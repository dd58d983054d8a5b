/*
 * Reads a window's hints, map state and place through Xlib, and changes its frame extents and
 * position, over one connection held for the object's lifetime. Without a connection, queries
 * return nothing or false and changes do nothing. Both changes end in XSync, so the server has
 * processed the request before they return.
 */
#include "XWindowInspector.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zeltest
{

XWindowInspector::XWindowInspector() : display(XOpenDisplay(nullptr)) {}

XWindowInspector::~XWindowInspector()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

std::optional<PlacementHints> XWindowInspector::hintsOf(unsigned long window) const
{
    if (display == nullptr)
        return std::nullopt;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0)
        return std::nullopt;
    PlacementHints result;
    result.userPosition = (hints.flags & USPosition) != 0;
    result.staticGravity = (hints.flags & PWinGravity) != 0 && hints.win_gravity == StaticGravity;
    result.sizeLimits = (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0;
    return result;
}

bool XWindowInspector::isViewable(unsigned long window) const
{
    XWindowAttributes attributes;
    // A mapped window inside an unmapped parent is IsUnviewable, so it gives false.
    return display != nullptr && XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::optional<ScreenRect> XWindowInspector::placeOf(unsigned long window) const
{
    XWindowAttributes attributes;
    if (display == nullptr || XGetWindowAttributes(display, window, &attributes) == 0)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to root coordinates.
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child))
        return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

void XWindowInspector::tellFrame(unsigned long window, int left, int right, int top, int bottom)
{
    if (display == nullptr)
        return;
    // Format 32 makes Xlib read an array of long, even where long has 64 bits.
    const long extents[] = {left, right, top, bottom};
    XChangeProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
    XSync(display, False);
}

void XWindowInspector::move(unsigned long window, int x, int y)
{
    if (display == nullptr)
        return;
    XMoveWindow(display, window, x, y);
    XSync(display, False);
}

} // namespace zeltest

#include "support/XClientWindow.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>

namespace zeltest
{

XClientWindow::XClientWindow(int x, int y, int width, int height, bool shown) : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    if (shown)
        XMapWindow(display, window);
    XSync(display, False);
}

XClientWindow::~XClientWindow()
{
    if (display == nullptr)
        return;
    XDestroyWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
}

unsigned long clientOfWindow(_XDisplay* display, unsigned long window)
{
    // The server gives every connection the same mask, the low bits of an id left to the client.
    return display != nullptr ? window & ~display->resource_mask : 0;
}

} // namespace zeltest

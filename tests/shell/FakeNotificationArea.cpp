// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "FakeNotificationArea.h"

#include <string>

#include <X11/Xlib.h>

namespace zeltest
{

struct FakeNotificationArea::Connection
{
    Display* display = nullptr;
    Window window = 0;
    Atom selection = 0;
};

FakeNotificationArea::FakeNotificationArea() : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;
    const int screen = DefaultScreen(c.display);
    c.window = XCreateSimpleWindow(c.display, RootWindow(c.display, screen), 0, 0, 1, 1, 0, 0, 0);
    c.selection = XInternAtom(c.display, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    XSetSelectionOwner(c.display, c.selection, c.window, CurrentTime);
    XSync(c.display, False);
}

FakeNotificationArea::~FakeNotificationArea()
{
    auto& c = *connection;
    if (c.display == nullptr)
        return;
    // Destroying the owner window gives the selection up.
    XDestroyWindow(c.display, c.window);
    XSync(c.display, False);
    XCloseDisplay(c.display);
}

bool FakeNotificationArea::ownsSelection() const
{
    const auto& c = *connection;
    return c.display != nullptr && XGetSelectionOwner(c.display, c.selection) == c.window;
}

} // namespace zeltest

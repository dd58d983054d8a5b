// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "ClickDuringProbe.h"

#include <atomic>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "ScriptedClientLoop.h"

namespace desktoptest
{

namespace
{
struct NoRequest
{
};
} // namespace

struct ClickDuringProbe::Connection
{
    Display* display = nullptr;
    Window parent = 0;
    std::atomic<bool> clicked{false};
    ScriptedClientLoop<NoRequest> loop;

    void handle(const XEvent& event)
    {
        if (clicked || event.type != MapNotify || event.xmap.event != parent)
            return;
        // Nothing of the other client's runs while the server is held: the window stays until the
        // click has been delivered, unless it had gone already.
        XGrabServer(display);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, event.xmap.window, &attributes) != 0 &&
            attributes.map_state == IsViewable)
        {
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XSync(display, False);
            clicked = true;
        }
        XUngrabServer(display);
        XSync(display, False);
    }
};

ClickDuringProbe::ClickDuringProbe(unsigned long parent) : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr || !c.loop.isReady())
        return;
    c.parent = parent;
    XSelectInput(c.display, parent, SubstructureNotifyMask);
    XSync(c.display, False);
    c.loop.start(
        c.display, [&c](XEvent& event) { c.handle(event); }, [](const NoRequest&) {});
}

ClickDuringProbe::~ClickDuringProbe()
{
    connection->loop.stop();
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool ClickDuringProbe::hasClicked() const
{
    return connection->clicked;
}

} // namespace desktoptest

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>

#include "PolledXConnection.h"
#include "app/platform/XDisplayWatch.h"

// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include <X11/Xlib.h>

namespace zeltest
{

PolledXConnection::PolledXConnection() : display(XOpenDisplay(nullptr))
{
    if (display == nullptr)
        return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSync(display, False);
    descriptor = ConnectionNumber(display);
    juce::LinuxEventLoop::registerFdCallback(descriptor,
                                             [this](int)
                                             {
                                                 ++polledReads;
                                                 readEvents();
                                             });
}

PolledXConnection::~PolledXConnection()
{
    if (display == nullptr)
        return;
    // The watch may have had the loop stop polling it already.
    const auto polled = juce::LinuxEventLoopInternal::getRegisteredFds();
    if (std::find(polled.begin(), polled.end(), descriptor) != polled.end())
        juce::LinuxEventLoop::unregisterFdCallback(descriptor);
    // Closing frees the window.
    quorvel::XDisplayWatch::close(display);
}

void PolledXConnection::readEvents()
{
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

} // namespace zeltest

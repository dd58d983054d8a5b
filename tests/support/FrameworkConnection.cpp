// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "app/platform/XDisplayWatch.h"
#include "support/FrameworkConnection.h"

namespace zeltest
{

int FrameworkConnection::roundTrip()
{
    auto* display = quorvel::XDisplayWatch::getFrameworkDisplay();
    // Minus one keeps a missing display apart from an empty queue, which gives 0.
    if (display == nullptr)
        return -1;
    juce::X11Symbols::getInstance()->xSync(display, False);
    // QLength only looks at the queue in memory, so the events are counted and stay there
    // undispatched.
    return QLength(display);
}

void FrameworkConnection::handleEventsNow()
{
    auto* display = quorvel::XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr)
        return;
    // The sync waits until the server has handled the requests; without it the handler could run
    // before their events had arrived.
    juce::X11Symbols::getInstance()->xSync(display, False);
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
        juce::X11Symbols::getInstance()->xConnectionNumber(display));
}

} // namespace zeltest

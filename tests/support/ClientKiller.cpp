// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/ClientKiller.h"

#include <X11/Xlib.h>

namespace zeltest
{

bool ClientKiller::kill(unsigned long window)
{
    auto* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XKillClient(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace zeltest

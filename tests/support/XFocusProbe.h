#pragma once

#include "support/XClientWindow.h"

namespace zeltest
{

/** Asks the X server which window holds the keyboard focus, on a connection of its own. A test
    that waits for the program to handle a focus event asks here, never through the program's own
    connection: a request there reads the waiting events into the connection's queue, where the
    framework, which looks for X events only when its socket has data, leaves them until the next
    ones arrive. Needs $DISPLAY. */
class XFocusProbe
{
public:
    /** The focused window: 0 for none (or without a display), 1 for the pointer's root. */
    unsigned long focusedWindow() const;

private:
    XClientWindow client{0, 0, 1, 1, false};
};

} // namespace zeltest

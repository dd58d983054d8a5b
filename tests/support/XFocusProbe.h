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
    struct Focus
    {
        /** The focused window: 0 for none (or without a display), 1 for the pointer's root. */
        unsigned long window = 0;
        /** When the focus is on a root, none or the pointer's root, and fell there as the window
            that held it (or an ancestor of that) left the screen: that window. 0 when a client set
            it there, when it is on a window, or without followFalls(). */
        unsigned long fellFrom = 0;
    };

    /** The focused window: 0 for none (or without a display), 1 for the pointer's root. */
    unsigned long focusedWindow() const;

    /** From now on, tells in focus() why the focus fell to a root, none or the pointer's root.
        The server moves it there by itself when the focused window leaves the screen, whoever's
        it was, and nothing but the events of the moment tell whose. */
    void followFalls();

    /** The focused window and, when it fell to a root, none or the pointer's root since
        followFalls(), what made it fall. */
    Focus focus() const;

    /** The client that made the window: the base of the ids the server handed that client's
        connection, which every window of that connection shares. 0 for the server's own windows
        (the roots), for none and for the pointer's root, and without a display. */
    unsigned long clientOf(unsigned long window) const;

    /** Whether the window is the root of one of the display's screens. */
    bool isRoot(unsigned long window) const;

private:
    XClientWindow client{0, 0, 1, 1, false};
    // What the events read so far tell; the queue of the probe's connection is read only here.
    mutable unsigned long unmappedLast = 0;
    mutable unsigned long fellFrom = 0;
};

} // namespace zeltest

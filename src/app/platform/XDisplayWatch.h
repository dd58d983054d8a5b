#pragma once

#include <functional>

#include <juce_core/juce_core.h>

struct _XDisplay;

namespace quorvel
{

/** What becomes of the process when an X connection breaks: the server ended (a logout, a crash)
    or killed the client.

    By default Xlib ends the process on the spot, and whatever it had not saved is lost. A watched
    connection keeps it running instead: its descriptor is made quiet, so no loop spins on a socket
    that has hung up (out of descriptors for that, the watch says so once and the message loop stops
    polling the socket); the library drops every later request on it without waiting for the server;
    and the owner hears of it once, on the message thread, to end or go on as it sees fit.
    Connections nobody watches keep the library's default. */
class XDisplayWatch
{
public:
    /** The display the framework connects to: $DISPLAY, or ":0.0" when that is empty. */
    static juce::String getDisplayName();

    /** The framework's own connection, opened by the framework now if it has not connected yet;
        null when it could not open one, and once it has closed it (at its end). */
    static _XDisplay* getFrameworkDisplay();

    /** From now on a break of the connection calls lost, once, on the message thread. */
    static void watch(_XDisplay* display, std::function<void()> lost);

    /** Closes a watched connection and forgets it. Closing waits for the server, so a break not
        noticed before is noticed there: it is still watched then, and lost is no longer called. */
    static void close(_XDisplay* display);

    /** Whether that watched connection has broken. */
    static bool isBroken(_XDisplay* display);
};

} // namespace quorvel

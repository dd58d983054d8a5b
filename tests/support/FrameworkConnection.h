#pragma once

namespace zeltest
{

/** The framework's own X connection, as the framework itself uses it outside its event handler.
    Xlib stays out of this header: its macros clash with GoogleTest and JUCE. */
struct FrameworkConnection
{
    /** A round trip on the connection, as the framework makes one while it paints or asks a
        window's bounds: whatever events wait on the socket are read into Xlib's queue. Returns how
        many events sit there afterwards; -1 without a display. */
    static int roundTrip();

    /** Sends what the framework has written, and has its handler take every event that has come
        back, now, as the event loop would once the socket had data; nothing else of the message
        loop runs (no paint, no posted message). */
    static void handleEventsNow();
};

} // namespace zeltest

#pragma once

namespace zeltest
{

/** Kills the X client that made a window, from a connection of its own, as a user's kill tool
    does: the server closes that client's connection and destroys every window it made. Needs
    $DISPLAY; Xlib stays out of this header, its macros clash with GoogleTest and JUCE. */
class ClientKiller
{
public:
    /** Returns once the server has carried it out; false when the server could not be reached. */
    static bool kill(unsigned long window);
};

} // namespace zeltest

#pragma once

struct _XDisplay;

namespace zeltest
{

/** A connection of its own to the X display, which the message loop polls as it polls the
    framework's: whenever its socket reads (data, or the end of the connection), the loop has it read
    its events. It holds a window, by which another client can have the server kill it, and it
    closes through the display watch, which may have been given it. Needs $DISPLAY and the
    framework's Xlib loaded (the framework's display opened). Xlib stays out of this header: its
    macros clash with GoogleTest and JUCE. */
class PolledXConnection
{
public:
    PolledXConnection();
    ~PolledXConnection();

    PolledXConnection(const PolledXConnection&) = delete;
    PolledXConnection& operator=(const PolledXConnection&) = delete;

    bool isOpen() const { return display != nullptr; }
    _XDisplay* getDisplay() const { return display; }
    unsigned long getWindow() const { return window; }

    /** Reads whatever has come, as the loop has it do; the end of the connection is found here. */
    void readEvents();

    /** How many times the loop has had it read. */
    int getPolledReads() const { return polledReads; }

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
    int descriptor = -1;
    int polledReads = 0;
};

} // namespace zeltest

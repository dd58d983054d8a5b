#pragma once

struct _XDisplay;

namespace zeltest
{

/** Another program on the X display: a connection of its own and one window of its own, made by
    the constructor and gone with it. Without $DISPLAY both stay null. Xlib stays out of this header:
    its macros clash with GoogleTest and JUCE. */
class XClientWindow
{
public:
    XClientWindow(int x, int y, int width, int height, bool shown);
    ~XClientWindow();

    XClientWindow(const XClientWindow&) = delete;
    XClientWindow& operator=(const XClientWindow&) = delete;

    _XDisplay* getDisplay() const { return display; }
    unsigned long getWindow() const { return window; }

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};

/** The client that made the window: the base of the ids the server handed that client's connection,
    which every window of that connection shares. 0 for the server's own windows (the roots), for
    none and for the pointer's root, and without a display. */
unsigned long clientOfWindow(_XDisplay* display, unsigned long window);

} // namespace zeltest

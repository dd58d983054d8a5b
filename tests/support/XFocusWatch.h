#pragma once

struct _XDisplay;

namespace zeltest
{

/** Tells whether a window kept the X input focus through a stretch of a test, from the focus events
    the server sends a connection of its own. Test processes share one display, and another one's
    window may take the focus at any moment; a look at the focus afterwards cannot tell that it
    went away and came back in between. Needs $DISPLAY; Xlib stays out of this header. */
class XFocusWatch
{
public:
    explicit XFocusWatch(unsigned long window);
    ~XFocusWatch();

    XFocusWatch(const XFocusWatch&) = delete;
    XFocusWatch& operator=(const XFocusWatch&) = delete;

    /** Starts a stretch; true when the window holds the focus as it starts. */
    bool start();

    /** Whether the window has held the focus without a break since start(). */
    bool keptFocus();

private:
    bool holdsFocus() const;
    /** Reads the events the server sent up to now; true when one took the focus from the window. */
    bool focusWentAway();

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    bool held = false;
};

} // namespace zeltest

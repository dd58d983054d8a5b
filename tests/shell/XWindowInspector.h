#pragma once

#include <optional>

#include "support/ScreenRect.h"

struct _XDisplay;

namespace zeltest
{

/** What a window's WM_NORMAL_HINTS tell a window manager, as far as placing it goes. */
struct PlacementHints
{
    /** USPosition: the position is the user's, to be kept. */
    bool userPosition = false;
    /** PWinGravity with StaticGravity: the position is the content's, not the frame's corner. */
    bool staticGravity = false;
    /** PMinSize and PMaxSize: limits of the size. */
    bool sizeLimits = false;
};

/** Another program's look at a window on the X display, on a connection of its own: its hints and
    its place, as a window manager reads them, and a frame told to it as a window manager would.
    Without $DISPLAY nothing is read. Xlib stays out of this header: its macros clash with
    GoogleTest and JUCE. */
class XWindowInspector
{
public:
    XWindowInspector();
    ~XWindowInspector();

    XWindowInspector(const XWindowInspector&) = delete;
    XWindowInspector& operator=(const XWindowInspector&) = delete;

    bool isOpen() const { return display != nullptr; }

    /** Nothing for a window without WM_NORMAL_HINTS. */
    std::optional<PlacementHints> hintsOf(unsigned long window) const;
    bool isViewable(unsigned long window) const;
    /** Nothing once the window is gone. */
    std::optional<ScreenRect> placeOf(unsigned long window) const;

    /** Sets _NET_FRAME_EXTENTS on the window, as a window manager does once it has framed it. */
    void tellFrame(unsigned long window, int left, int right, int top, int bottom);
    /** Moves the window, as a window manager does when the user drags it. */
    void move(unsigned long window, int x, int y);

private:
    _XDisplay* display = nullptr;
};

} // namespace zeltest

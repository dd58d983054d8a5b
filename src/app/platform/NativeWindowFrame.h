#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** What an X desktop has made of the screen around a window, read from what it shows: nothing is
    asked of the window manager, and nothing waits on it. */
class NativeWindowFrame
{
public:
    /** The frame the window manager has put around the viewable window, in physical pixels: its
        _NET_FRAME_EXTENTS (EWMH), or where it publishes none, the frame window it reparented the
        window into (ICCCM); none for a window that sits on the root window itself. Nothing while the
        window is not viewable, or without an X display. */
    static std::optional<juce::BorderSize<int>> frameOf(void* nativeWindowHandle);

    /** Whether the window manager holds the window maximised both ways: its _NET_WM_STATE (EWMH)
        holds _NET_WM_STATE_MAXIMIZED_VERT and _NET_WM_STATE_MAXIMIZED_HORZ. False without an X
        display. */
    static bool isMaximised(void* nativeWindowHandle);

    /** The work area of the current desktop (_NET_WORKAREA: the screen less the panels' struts),
        in physical pixels; nothing where no window manager tells it, or without an X display. */
    static std::optional<juce::Rectangle<int>> workArea();
};

} // namespace quorvel

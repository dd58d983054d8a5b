#pragma once

namespace quorvel
{

/** Where an X window manager puts a window it takes over: by default its frame's corner goes on the
    window's position, so the content lands a frame's width right and a title bar lower. A window
    reopened at its saved position that way creeps at each reopening; the framework allows for the
    frame only once the window manager has told it, which is after the window has been shown. */
class NativeWindowPlacement
{
public:
    /** For a window not shown yet: asks the window manager for the frame it will put around the
        window (waiting a moment for the answer), then moves the window so that inside that frame
        its content lands at the given screen position, in physical pixels. Nothing where no window
        manager tells its frames that way, nor without an X display. */
    static void placeInsideFrame(void* nativeWindowHandle, int contentX, int contentY);

    /** Whether the window is mapped and viewable; true without an X display (nothing to ask). */
    static bool isOnScreen(void* nativeWindowHandle);

    /** How long the window manager may take to tell the frame. */
    static constexpr int frameAnswerTimeoutMs = 2000;
};

} // namespace quorvel

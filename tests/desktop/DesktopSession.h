#pragma once

#include <string>

namespace desktoptest
{

/** The private desktop this runner was started on (tests/desktop/desktop-session.sh): its window
    manager and notification area can be started, stopped, killed and replaced from a test. Each
    call returns once the desktop is in the new state; false when it never got there. */
class DesktopSession
{
public:
    /** Whether the runner runs inside a session (a window manager, and a notification area unless
        stopped). */
    static bool isActive();

    /** Starts the notification area ("trayer", "tint2", "jwm"; empty: the session's); true once it
        has taken the tray selection. The tray of jwm needs jwm as the window manager, and starts it
        when none runs. */
    static bool startNotificationArea(const std::string& name = {});
    /** Stops it (the tray of jwm goes with jwm); true once the tray selection is free. */
    static bool stopNotificationArea();
    /** Kills it with SIGKILL, as a crash ends it (the tray of jwm with jwm); true once the tray
        selection is free. */
    static bool killNotificationArea();
    /** A second area takes the selection over while the first keeps running (icewm with its task
        bar, which also replaces the window manager); true once it has. */
    static bool takeOverNotificationArea();
    /** Another area (trayer) starts beside the running one, refuses the selection that one holds,
        shows its panel all the same, and is stopped; true once it has gone and the running area
        still holds the selection. */
    static bool refuseAnotherNotificationArea();

    /** Starts a window manager ("openbox", "xfwm4", "icewm", "jwm"; empty: the session's); true once
        it manages the screen. */
    static bool startWindowManager(const std::string& name = {});
    /** Stops the window manager (SIGKILL when SIGTERM does not end it); true once it has gone and
        the X server has let go of the root window for it. */
    static bool stopWindowManager();
    /** Kills it with SIGKILL: its properties stay on the root window, naming a window that has
        gone, as after a crash. True once the X server has let go of the root window for it: a
        window mapped before then would wait for a window manager that never answers. */
    static bool killWindowManager();
};

} // namespace desktoptest

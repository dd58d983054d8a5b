#pragma once

namespace desktoptest
{

/** The private desktop this runner was started on (tests/desktop/desktop-session.sh). */
class DesktopSession
{
public:
    /** Whether the runner runs inside a session (with openbox, and trayer unless stopped). */
    static bool isActive();
    /** Starts the notification area; true once it has taken the tray selection. */
    static bool startNotificationArea();
    /** Stops it; true once the tray selection is free. */
    static bool stopNotificationArea();
};

} // namespace desktoptest

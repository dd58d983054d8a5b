#pragma once

namespace quorvel
{

/** The notification-icon's window and the desktop's notification area: asks the area to take the
    window, and reports when an area appears and when the window is taken in or let go. The
    desktop's own notifications drive it; nothing polls. Message thread only. */
class SystemTrayDockImplBase
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A notification area has appeared (a new one, or one taking over from another). */
        virtual void notificationAreaAppeared() = 0;
        /** The notification area took the window in (true) or let it go (false), which it does
            when it goes away. */
        virtual void iconWindowEmbedded(bool embedded) = 0;
    };

    virtual ~SystemTrayDockImplBase() = default;

    /** Asks the notification area there now to take the window, in a slot of at least this size,
        and keeps asking for that size for as long as the window lives. The window must not be
        shown before it is taken in (the area shows it itself), nor be one the window manager may
        take (an override-redirect window). False without a notification area. */
    virtual bool requestDock(void* nativeWindowHandle, int width, int height) = 0;
};

} // namespace quorvel

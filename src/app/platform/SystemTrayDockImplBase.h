#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel
{

/** The notification-icon's window and the desktop's notification area. The dock makes the window
    the area takes in (the icon window, made the way the area asks), and the icon puts its own
    window inside it; the dock asks the area to take it, and reports when an area appears, when the
    window is taken in or let go, resized, or gone with an area. The desktop's own notifications
    drive it; nothing polls. Message thread only. */
class SystemTrayDockImplBase
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A notification area that should get the icon has appeared: a new one, one that took
            over from the area that held the icon, or one that is there when the icon window was
            given back. */
        virtual void notificationAreaAppeared() = 0;
        /** The notification area took the icon window in and shows it (true), or let it go (false),
            which it does when it goes away. */
        virtual void iconWindowEmbedded(bool embedded) = 0;
        /** The area gave the icon window another size; the icon fills it. */
        virtual void iconWindowResized(int width, int height) = 0;
        /** The area's background behind the icon window, as read again after the window was shown,
            resized, uncovered or cleared by the area (only for a window without alpha). */
        virtual void areaBackgroundRead(const juce::Image& background) = 0;
        /** The icon window is gone: an area that ended without giving it back took it along, or
            the dock's connection to the desktop broke, after which no area is heard of again. */
        virtual void iconWindowDestroyed() = 0;
    };

    virtual ~SystemTrayDockImplBase() = default;

    /** Whether there is an icon window for the notification area there now: made the way that
        area asks, and not asked of another area (each gets a window of its own). False without an
        area. */
    virtual bool hasIconWindowForArea() const = 0;
    /** Makes the icon window anew, for the notification area there now and at least this size,
        in place of the one there was: the icon's own window must have left that one. False without
        an area. The window stays hidden until the area shows it. */
    virtual bool createIconWindow(int width, int height) = 0;
    /** The native window the icon's own window goes into; null: the icon's own window is a
        top-level window of the framework's. */
    virtual void* getIconWindow() const = 0;
    /** Whether the area shows the icon window's alpha over its own background. Without, the icon
        draws its own ground, the area's background as read (areaBackgroundRead). */
    virtual bool hasAlpha() const = 0;
    /** Asks the notification area there now to take the icon window. False without an area or
        an icon window. */
    virtual bool requestDock() = 0;
};

} // namespace quorvel

#pragma once

#include <memory>

#include "app/platform/SocketWatch.h"
#include "app/platform/SystemTrayDockImplBase.h"

namespace quorvel
{

/** The X notification area (the System Tray Protocol over XEmbed). The icon window is a window of
    its own connection, on the visual the area names in _NET_SYSTEM_TRAY_VISUAL (the screen's default
    when it names none): an area builds the window that holds an icon on that visual and cannot
    take one of another. The framework picks the visual of its own windows by itself, so the icon's
    window goes inside this one.

    The same connection watches the root window for the MANAGER message of an area that takes the
    "_NET_SYSTEM_TRAY_S<screen>" selection, and the icon window for being taken in, shown, resized,
    given back or destroyed; such an event wakes the message thread through its queue of messages
    (SocketWatch), so a busy spell of the message loop does not hold it back. Each area gets a
    window of its own: one that takes over from another that still runs gets a new window at once,
    and the old one goes: at once when an area holds it or has given it back, else once the area it
    was asked of has answered (so it never goes from under an area taking it in) or has gone. A window
    without alpha reads the area's background behind it (through a ParentRelative background) while
    no other window covers it: when the area shows, resizes or clears it, and each time it comes out
    from under another window.

    Should the connection break (the server killed its client at another client's request), the
    dock carries on as one without a display: the icon window went with it, the program runs on
    without the icon, and the connection is not made again. */
class LinuxSystemTrayDock : public SystemTrayDockImplBase
{
public:
    explicit LinuxSystemTrayDock(Listener& listener);
    ~LinuxSystemTrayDock() override;

    bool hasIconWindowForArea() const override;
    bool createIconWindow(int width, int height) override;
    void* getIconWindow() const override;
    bool hasAlpha() const override;
    bool requestDock() override;

private:
    struct Connection;
    struct HandOverOnReturn;

    void handleEvents();
    /** Flushes and replies read the events waiting on the socket into the library, where the
        watch, which looks at the socket, would leave them until more came: after requests outside
        the handler, the handler runs soon for what came in. Each entry point that talks to the
        server does this on every return (HandOverOnReturn). */
    void handOverQueuedEvents() const;
    /** Has the handler run on the message thread soon, unless the dock has gone by then. */
    static void postHandler(juce::WeakReference<LinuxSystemTrayDock> dock);
    /** Destroys the icon window, or keeps it until the area it was asked of has answered. */
    void destroyIconWindow();
    void readBackground();
    /** The connection broke: nothing more is asked of it. */
    void connectionLost();

    Listener& listener;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<SocketWatch> watch;

    JUCE_DECLARE_WEAK_REFERENCEABLE(LinuxSystemTrayDock)
};

} // namespace quorvel

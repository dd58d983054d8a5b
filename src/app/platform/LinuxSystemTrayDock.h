#pragma once

#include <memory>

#include "app/platform/SystemTrayDockImplBase.h"

namespace quorvel
{

/** The X notification area (the freedesktop.org tray protocol over XEmbed). A connection of its own
    watches the root window for the MANAGER message a notification area sends when it takes the
    "_NET_SYSTEM_TRAY_S<screen>" selection, and the icon window for being reparented into the area or
    out of it; the message loop wakes for it only when such a message arrives. It also follows the
    window's size hints: the framework writes them afresh, without a minimum size, whenever it
    moves the window, and the area then shrinks the slot to a single pixel. */
class LinuxSystemTrayDock : public SystemTrayDockImplBase
{
public:
    explicit LinuxSystemTrayDock(Listener& listener);
    ~LinuxSystemTrayDock() override;

    bool requestDock(void* nativeWindowHandle, int width, int height) override;

private:
    struct Connection;

    void handleEvents();

    Listener& listener;
    std::unique_ptr<Connection> connection;
};

} // namespace quorvel

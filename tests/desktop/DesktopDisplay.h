#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/ScreenRect.h"

namespace desktoptest
{

using zeltest::ScreenRect;

/** The test's own look at the desktop, on an X connection of its own, as another program (a user's
    hand, a screen reader) sees it: where windows are, which one is on top, and input that goes
    through the X server as a real mouse and keyboard would (XTest). Needs $DISPLAY. */
class DesktopDisplay
{
public:
    using Window = unsigned long;

    DesktopDisplay();
    ~DesktopDisplay();

    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    bool isOpen() const;
    Window root() const;

    bool isViewable(Window window) const;
    Window parentOf(Window window) const;
    /** The client (X connection) that made the window, as the part its ids share. */
    unsigned long clientOf(Window window) const;
    /** Every window the client has on the screen now, wherever it sits in the tree. */
    std::vector<Window> windowsOfClient(unsigned long client) const;
    /** The root window's child that holds the window (its frame, when a window manager framed it). */
    Window topLevelOf(Window window) const;
    /** The window's inside on the screen; nothing once it is gone. */
    std::optional<ScreenRect> boundsOf(Window window) const;
    /** Whether the window manager has framed the window (it sets _NET_FRAME_EXTENTS on it). */
    bool isFramed(Window window) const;
    /** The root window's viewable children, top-most first. */
    std::vector<Window> stackingTopDown() const;

    /** Whether the root window names a window manager (_NET_SUPPORTING_WM_CHECK), running or not:
        one that was killed leaves the property behind. */
    bool claimsWindowManager() const;

    /** Who owns "_NET_SYSTEM_TRAY_S<screen>" (0: nobody). */
    Window notificationAreaOwner() const;
    /** The visual the notification area names for its icons (_NET_SYSTEM_TRAY_VISUAL on the
        owner); 0 when it names none. */
    unsigned long notificationAreaVisual() const;
    /** The screen's default visual. */
    unsigned long defaultVisual() const;
    /** The window's visual; 0 once it is gone. */
    unsigned long visualOf(Window window) const;

    /** What the screen shows in the rectangle, row by row, as opaque 0xAARRGGBB; empty when the
        rectangle is not wholly on the screen. */
    std::vector<std::uint32_t> capture(const ScreenRect& area) const;

    /** What the window's own background shows at the point of the screen, as the program that paints
        it leaves it behind its children: read through a pixel-sized child of the test's that shows
        its parent's background, over everything for a moment. Nothing when the point is not on the
        screen. */
    std::optional<std::uint32_t> backgroundOf(Window window, int x, int y) const;

    /** Another application's window: plain, managed by the window manager like any, shown and
        brought to the front. It goes with this connection. */
    Window openWindow(const ScreenRect& bounds);

    /** Moves the pointer to the point. */
    void movePointer(int x, int y);
    /** The innermost window under the pointer (0: none). */
    Window windowUnderPointer() const;
    /** A left click at the point. */
    void click(int x, int y);
    /** A key, with Control held when asked; the key goes where the keyboard focus is. */
    void pressKey(unsigned long keysym, bool withControl);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace desktoptest

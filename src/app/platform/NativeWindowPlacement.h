#pragma once

#include <functional>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** Where an X window manager puts a window it frames. By default (NorthWest gravity) the frame's
    corner goes where the window asks to be, so a window reopened at its saved content position
    lands a frame's width away and creeps further at each reopening; and the framework, once told
    the frame, takes it off every position it asks for.

    A window marked here carries StaticGravity and USPosition in its WM_NORMAL_HINTS (ICCCM
    4.1.2.3): the window manager puts its content, not its frame, at the position it asks for,
    when it is mapped and at every later move, and its move requests name that position. Nothing
    is asked of the window manager and nothing waits on it. */
class NativeWindowPlacement
{
public:
    /** Marks the window. The mark lives on the component, so a native window the framework
        rebuilds for it keeps the rule, and nothing stays behind once the component goes. A window
        already on the desktop gets the rule at once. Nothing without an X display. */
    static void keepContentPosition(juce::Component& window);

    /** Whether keepContentPosition marked the window. */
    static bool keepsContentPosition(const juce::Component& window);

    /** The marked window is about to be shown at its bounds. A window manager framing it reparents
        it into a frame it places only afterwards; the framework reads the window's place back
        meanwhile, would take the unplaced frame's corner for it and ask for that place at its first
        paint: the window would open in the screen's corner, and its state would save that. So until
        the window is viewable, the framework reads its place as the one it was shown at (or last
        moved to by the program); where the framework asks again for the size the window was shown
        at (or last given by the program), only the place is asked for, as the window manager may
        have changed the size meanwhile. Once it is viewable somewhere else (some window managers
        snap a new window to a panel's edge), it asks for its place once more, and takes the window
        manager's answer (ICCCM 4.1.5). Then placed runs, on the message thread, unless the window
        has gone. Runs placed at once without an X display or for an unmarked window. */
    static void placeWhenShown(juce::Component& window, std::function<void()> placed);

    /** From now on, while the window lives, changed runs on the message thread each time the
        window manager frames its native window anew or tells another frame for it (a reparenting,
        or a change of _NET_FRAME_EXTENTS): a window manager may frame a window only after it shows
        it, or tell its frame late; or when it tells another state for it (_NET_WM_STATE, as when
        it maximises it). Nothing is asked of the window manager. Nothing without an X display. */
    static void followFrame(juce::Component& window, std::function<void()> changed);

    /** Withdraws the window's native window (ICCCM 4.1.4: unmapped, with a synthetic UnmapNotify to
        the root window), the component left visible; once the window manager has let it go (its
        WM_STATE withdrawn or gone, at once where none manages it), runs beforeShowing on the
        message thread and maps the window again, unless the component has been hidden or has gone
        meanwhile. The window manager takes it as a new window, with none of the state it had put
        it in (EWMH: _NET_WM_STATE goes with the withdrawal). Nothing else is asked of it. Runs
        beforeShowing at once without an X display or a native window. */
    static void showAnew(juce::Component& window, std::function<void()> beforeShowing);

    /** Whether the window is still on its way to its place (placeWhenShown has not ended). */
    static bool isBeingPlaced(const juce::Component& window);

    /** Publishes on the native window, as its _ZEL_PLACED property, where the window's content is
        placed (x, y, width, height in physical pixels), or an empty property while it is still
        being placed, for programs that wait for it to be in place. */
    static void reportPlacement(void* nativeWindowHandle, std::optional<juce::Rectangle<int>> physicalBounds);

    /** Whether the window is mapped and viewable; true without an X display (nothing to ask). */
    static bool isOnScreen(void* nativeWindowHandle);
};

} // namespace quorvel

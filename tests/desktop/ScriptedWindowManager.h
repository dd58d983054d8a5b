#pragma once

#include <memory>
#include <optional>

#include "support/ScreenRect.h"

namespace desktoptest
{

/** A window manager of the test's own, for what real ones do only now and then: it frames each
    window that asks to be mapped (extents 4, 4, 27, 4, told in _NET_FRAME_EXTENTS) and takes every
    position a window asks for as its content's (StaticGravity, as the program's windows ask).
    - A new window can be held in its frame before the frame is placed, at the screen's corner, as
      a loaded manager leaves it for a moment between reparenting a window and placing its frame;
      the test lets it go on.
    - A new window can be shown a distance lower than it asked, as managers that snap a window to a
      panel's edge do.
    - A new window can be shown first as it stands, unframed, and framed only later (its frame and
      _NET_FRAME_EXTENTS come after it has been told its place), as a loaded manager may; the test
      says when.
    - A new window's height can be cut before it is shown, as managers that keep windows on the
      screen do; or only when the test says, as a manager may resize a window it shows already; and
      then again at each resize it is asked for, as one that holds a window lower than it asks.
    - A framed window can be resized when the test says, as a user drags its frame's edges.
    - Later move requests are carried out, or refused with a synthetic ConfigureNotify telling the
      window that it stays (ICCCM 4.1.5).
    - At the test's word it tells a framed window a place with a synthetic ConfigureNotify, wherever
      the window stands (an answer that comes late, or names a place the window has left); shifts a
      window inside its frame and the frame the other way, and back, which the X server tells the
      window and the root window with real ConfigureNotify events though its content stands still;
      or moves and resizes a window, frame and all, as a user's drag does.
    - It can tell a work area (_NET_WORKAREA), as the panels' struts leave it, and take a new window
      whose frame would fill it both ways as maximised without laying it out so, as a manager does
      with a window that offers no maximising: _NET_WM_STATE says so, the window stays where it
      stands and its move requests are refused, until it is withdrawn (ICCCM: WM_STATE tells the
      window's state, Withdrawn once the manager has let it go).
    A thread of its own, with a connection of its own, answers while it lives. Needs $DISPLAY with no
    other window manager. Xlib stays out of this header: its macros clash with GoogleTest and JUCE. */
class ScriptedWindowManager
{
public:
    static constexpr int frameLeft = 4, frameRight = 4, frameTop = 27, frameBottom = 4;

    struct Behaviour
    {
        /** How far below the place it asked for a new window's content is shown. */
        int shownLower = 0;
        /** Whether a framed window's move requests are carried out. */
        bool carriesOutMoves = true;
        /** How much is cut off a new window's height before it is shown. */
        int heightCut = 0;
        /** Whether that height is cut only at cutHeight instead. */
        bool cutsWhenTold = false;
        /** Whether it is cut off each new size the window asks for too. */
        bool cutsEachResize = false;
        /** Whether a new window is shown unframed, and framed only at frameShownWindow. */
        bool framesLate = false;
        /** The work area told on the root window; none when empty. */
        zeltest::ScreenRect workArea;
        /** Whether a new window whose frame would fill the work area is held maximised where it
            stands. */
        bool holdsFillingMaximised = false;
    };

    explicit ScriptedWindowManager(Behaviour behaviour);
    ~ScriptedWindowManager();

    ScriptedWindowManager(const ScriptedWindowManager&) = delete;
    ScriptedWindowManager& operator=(const ScriptedWindowManager&) = delete;

    /** Whether it took the screen (no other window manager runs). */
    bool managesScreen() const;

    /** The next window that asks to be mapped is held in its unplaced frame. */
    void holdNextWindow();
    /** Waits until a window is held in its unplaced frame, with the server done with it; returns
        that window, or 0 when none was in time. */
    unsigned long waitForHeldWindow(int timeoutMs);
    /** How many configure requests the held window has made since it was held. */
    int requestsFromHeldWindow() const;
    /** How many configure requests the framed window has made in all, once every request that
        reached the server before this call has come to the manager; -1 when it did not answer in
        time. */
    int requestsFrom(unsigned long window, int timeoutMs);
    /** Where the window was, content and size, when it first asked to be mapped. */
    std::optional<zeltest::ScreenRect> mappedAt(unsigned long window) const;
    /** How many times the window was framed and shown as a new window. */
    int timesFramed(unsigned long window) const;
    /** Cuts the framed window's height by heightCut, its frame with it, and tells the window so;
        false when that was not done in time. */
    bool cutHeight(unsigned long window, int timeoutMs);
    /** Gives the framed window this size, its frame with it, as a user dragging the frame's edges
        has it, and tells the window so; false when that was not done in time. */
    bool resize(unsigned long window, int width, int height, int timeoutMs);

    /** With framesLate: waits until a window is shown unframed; returns it, or 0 when none was in
        time. */
    unsigned long waitForUnframedWindow(int timeoutMs);
    /** Frames the window shown unframed around its content where it stands; false when that was not
        done in time. */
    bool frameShownWindow(int timeoutMs);

    /** Tells the framed window, with a synthetic ConfigureNotify, that its content stands at those
        bounds; nothing moves. False when that was not done in time. */
    bool tellPlace(unsigned long window, const zeltest::ScreenRect& bounds, int timeoutMs);
    /** Moves the framed window a few pixels into its frame and the frame as far the other way, then
        both back, its content standing still on the screen throughout; false when that was not done
        in time. */
    bool shiftInFrame(unsigned long window, int timeoutMs);
    /** Moves and resizes the framed window's content to those bounds, its frame with it, and tells
        it so; false when that was not done in time. */
    bool place(unsigned long window, const zeltest::ScreenRect& bounds, int timeoutMs);

    /** Places the held window's frame where the window asked, shows it, and then carries out (or
        refuses) its requests that came meanwhile, in order. */
    void release();

private:
    /** Hands the manager the test's order and waits for its answer; whether it was carried out in
        time. */
    bool order(char request, unsigned long window, const zeltest::ScreenRect& bounds, int timeoutMs);

    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace desktoptest

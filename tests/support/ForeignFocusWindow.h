#pragma once

#include "support/XClientWindow.h"

namespace zeltest
{

/** A window of another program, shown, that can take the keyboard focus away from ours. Needs
    $DISPLAY.

    It sets the focus on a connection of its own and runs no message loop: the X server holds the
    focus whether or not the framework has seen it move, so a caller that needs the framework to
    catch up waits for that afterwards. */
class ForeignFocusWindow
{
public:
    /** Gives it the keyboard focus, as a window manager would on a click. See giveFocusTo(). */
    bool takeFocus();

    /** Gives the keyboard focus to another window (one of ours), as a window manager does when it
        activates that window. Other programs on the display may take the focus at any moment, so
        it is given again until the server reports it on the window: true then, at once; false
        without a display, or when the focus never held on the window within the test time-out (it
        cannot take the focus, say, not being viewable). Another program may still take it the
        moment after. */
    bool giveFocusTo(unsigned long window);

    /** Its own X window; 0 without a display. */
    unsigned long getWindow() const { return client.getWindow(); }

private:
    XClientWindow client{300, 300, 40, 40, true};
};

} // namespace zeltest

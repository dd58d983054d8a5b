#pragma once

#include "support/XClientWindow.h"

namespace zeltest
{

/** A window of another program, shown, that can take the keyboard focus away from ours. Needs
    $DISPLAY. */
class ForeignFocusWindow
{
public:
    /** Gives it the keyboard focus, as a window manager would on a click; false without a display. */
    bool takeFocus();

    /** Gives the keyboard focus to another window (one of ours), as a window manager does when it
        activates that window; false without a display or when the window cannot take it. */
    bool giveFocusTo(unsigned long window);

private:
    XClientWindow client{300, 300, 40, 40, true};
};

} // namespace zeltest

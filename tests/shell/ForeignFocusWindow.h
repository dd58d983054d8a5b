#pragma once

#include "XClientWindow.h"

namespace zeltest
{

/** A window of another program, shown, that can take the keyboard focus away from ours. Needs
    $DISPLAY. */
class ForeignFocusWindow
{
public:
    /** Gives it the keyboard focus, as a window manager would on a click; false without a display. */
    bool takeFocus();

private:
    XClientWindow client{300, 300, 40, 40, true};
};

} // namespace zeltest

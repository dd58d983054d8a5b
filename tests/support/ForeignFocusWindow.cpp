// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/ForeignFocusWindow.h"

#include <X11/Xlib.h>

namespace zeltest
{

bool ForeignFocusWindow::takeFocus()
{
    return giveFocusTo(client.getWindow());
}

bool ForeignFocusWindow::giveFocusTo(unsigned long window)
{
    auto* display = client.getDisplay();
    if (display == nullptr || window == 0)
        return false;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused == window;
}

} // namespace zeltest

// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "ForeignFocusWindow.h"

#include <X11/Xlib.h>

namespace zeltest
{

bool ForeignFocusWindow::takeFocus()
{
    auto* display = client.getDisplay();
    if (display == nullptr)
        return false;
    XSetInputFocus(display, client.getWindow(), RevertToParent, CurrentTime);
    XSync(display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused == client.getWindow();
}

} // namespace zeltest

// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/XFocusProbe.h"

#include <X11/Xlib.h>

namespace zeltest
{

unsigned long XFocusProbe::focusedWindow() const
{
    auto* display = client.getDisplay();
    if (display == nullptr)
        return 0;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    return focused;
}

} // namespace zeltest

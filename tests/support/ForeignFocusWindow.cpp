// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/ForeignFocusWindow.h"
#include "support/MessageLoop.h"

#include <chrono>
#include <thread>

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
    // Test processes share the display, and any of them may set its focus between our request and
    // the read-back: give it again until the read-back finds it there.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(defaultTimeoutMs);
    for (;;)
    {
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(display, &focused, &revert);
        if (focused == window)
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace zeltest

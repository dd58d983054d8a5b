// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "FakeNotificationArea.h"

#include <string>

#include <X11/Xlib.h>

namespace zeltest
{

FakeNotificationArea::FakeNotificationArea()
{
    auto* display = client.getDisplay();
    if (display == nullptr)
        return;
    selection =
        XInternAtom(display, ("_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display))).c_str(), False);
    XSetSelectionOwner(display, selection, client.getWindow(), CurrentTime);
    XSync(display, False);
}

// Destroying the owner window gives the selection up.
FakeNotificationArea::~FakeNotificationArea() = default;

bool FakeNotificationArea::ownsSelection() const
{
    auto* display = client.getDisplay();
    return display != nullptr && XGetSelectionOwner(display, selection) == client.getWindow();
}

} // namespace zeltest

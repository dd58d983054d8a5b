// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "support/XKeyboard.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace zeltest
{

XKeyboard::XKeyboard(unsigned long target) : display(XOpenDisplay(nullptr)), window(target) {}

XKeyboard::~XKeyboard()
{
    if (display != nullptr)
        XCloseDisplay(display);
}

bool XKeyboard::type(unsigned long keysym, bool withControl)
{
    if (display == nullptr)
        return false;
    // Both codes are looked up before anything is sent, so a keysym without a key (code 0) returns
    // false with no event sent and no Control left pressed.
    const unsigned key = XKeysymToKeycode(display, keysym);
    const unsigned control = XKeysymToKeycode(display, XK_Control_L);
    if (key == 0 || (withControl && control == 0))
        return false;

    // An event's state holds the modifiers as they were just before it: 0 for Control's own press,
    // ControlMask for the key's two events and for Control's release.
    const unsigned held = withControl ? ControlMask : 0;
    bool sent = true;
    if (withControl)
        sent = send(true, control, 0) && sent;
    // The call stands left of the &&, so a failed send never skips the releases that follow.
    sent = send(true, key, held) && sent;
    sent = send(false, key, held) && sent;
    if (withControl)
        sent = send(false, control, ControlMask) && sent;
    XSync(display, False);
    return sent;
}

bool XKeyboard::send(bool press, unsigned keycode, unsigned state)
{
    XEvent event{};
    auto& key = event.xkey;
    key.type = press ? KeyPress : KeyRelease;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = time++;
    key.x = key.y = key.x_root = key.y_root = 1;
    key.state = state;
    key.keycode = keycode;
    key.same_screen = True;
    // Without propagation, the event stays with the clients that selected it on this very window.
    return XSendEvent(display, window, False, press ? KeyPressMask : KeyReleaseMask, &event) != 0;
}

} // namespace zeltest

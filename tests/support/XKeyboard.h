#pragma once

struct _XDisplay;

namespace zeltest
{

/** A keyboard for one window: each key goes to the window as press and release events through the X
    server, on a connection of its own, so that the program reads and translates them as it does a
    real keyboard's (the characters Xlib makes of Control and a key included). The events reach the
    window wherever the display's focus is; inside the window they go where the program's keyboard
    focus is. Needs $DISPLAY; Xlib stays out of this header. */
class XKeyboard
{
public:
    explicit XKeyboard(unsigned long window);
    ~XKeyboard();

    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    /** Presses and releases the key of the keysym, inside a press of Control when asked. False
        without a display or when no key of the keyboard gives the keysym. */
    bool type(unsigned long keysym, bool withControl);

private:
    bool send(bool press, unsigned keycode, unsigned state);

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    // The events' times: each later than the one before, so that no release reads as a key's repeat.
    unsigned long time = 1;
};

} // namespace zeltest

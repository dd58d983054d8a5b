#pragma once

#include <memory>

namespace desktoptest
{

/** Clicks where the pointer is the moment a window of another client shows up inside the given
    one, holding the X server meanwhile, so that the click is delivered while that window is still
    there: a user's click that comes while a program covers its own window for a moment. Clicks once.
    Needs $DISPLAY; Xlib stays out of this header, its macros clash with GoogleTest and JUCE. */
class ClickDuringProbe
{
public:
    explicit ClickDuringProbe(unsigned long parent);
    ~ClickDuringProbe();

    ClickDuringProbe(const ClickDuringProbe&) = delete;
    ClickDuringProbe& operator=(const ClickDuringProbe&) = delete;

    /** Whether the click was made, with the window that showed up still there. */
    bool hasClicked() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace desktoptest

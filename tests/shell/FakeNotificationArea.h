#pragma once

#include "support/XClientWindow.h"

namespace zeltest
{

/** Stands in for a desktop's notification area: while it lives, a window of its own X
    connection owns "_NET_SYSTEM_TRAY_S<default screen>". Needs $DISPLAY. */
class FakeNotificationArea
{
public:
    FakeNotificationArea();
    ~FakeNotificationArea();

    FakeNotificationArea(const FakeNotificationArea&) = delete;
    FakeNotificationArea& operator=(const FakeNotificationArea&) = delete;

    /** Whether the selection is ours (false without a display). */
    bool ownsSelection() const;

private:
    XClientWindow client{0, 0, 1, 1, false};
    unsigned long selection = 0;
};

} // namespace zeltest

#pragma once

#include "usb_device/UsbDfu.h"

namespace zeltest
{

/** A firmware job's waits on the simulated bus, which takes a device off and puts one back through
    the message thread, however long a loaded machine holds that thread. Each wait lasts until the
    device that left has gone from the device list (up to the shared time-out) and one in its update
    mode is listed (up to the wait's own time); it ends at once when the job is told to stop. The
    re-attach wait is the shared time-out: the job looks the device up once it is back, and a test
    of one that never comes back gives it a short wait of its own. The wait before the revert
    request is a millisecond. */
UacLib::UsbDfu::Timing dfuTiming();

} // namespace zeltest

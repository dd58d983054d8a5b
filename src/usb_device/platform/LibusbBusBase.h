#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "usb_device/platform/LibusbDeviceBase.h"

namespace UacLib
{

/** The thin seam over libusb's bus-wide calls: enumeration, hot-plug and the
    event loop. LibusbBus is the real one; tests put a scripted bus in its place. */
class LibusbBusBase
{
public:
    virtual ~LibusbBusBase() = default;

    /** Every device on the bus now, enumerated afresh (a list kept up to date only
        by hot-plug events would miss changes where those events never come). */
    virtual std::vector<std::unique_ptr<LibusbDeviceBase>> enumerate() = 0;

    /** Whether the library can report arrivals and departures on this system. */
    virtual bool hasHotplug() = 0;
    /** Starts hot-plug notices; onChange runs on the thread that calls handleEvents. */
    virtual bool startHotplug(std::function<void()> onChange) = 0;
    virtual void stopHotplug() = 0;
    /** Handles pending events, waiting at most timeoutMs. */
    virtual void handleEvents(int timeoutMs) = 0;
    /** Makes a running handleEvents return soon; safe from any thread. */
    virtual void interruptEvents() = 0;
};

} // namespace UacLib

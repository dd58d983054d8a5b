#pragma once

#include "usb_device/PollingTimer.h"
#include "utility/ListenerArray.h"

/** Turns every fifth call of the polling timer's listeners into a meter tick (every 50 ms), while
    active: with nothing on screen to show levels, none are read from the device. */
class MeterUpdateService : public UacLib::PollingTimer::Listener
{
public:
    static constexpr int callsPerTick = 5;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void updateMeters() = 0;
    };

    MeterUpdateService() = default;

    void pollingTimerCallback() override;

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Inactive, the service ignores the polling timer; active again, it ticks five calls on. */
    void setActive(bool shouldBeActive);
    bool isActive() const { return active; }

private:
    utility::ListenerArray<Listener> listeners;
    int callCounter = 0;
    bool active = true;
};

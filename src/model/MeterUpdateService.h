#pragma once

#include "usb_device/PollingTimer.h"
#include "utility/ListenerArray.h"

/** Turns every fifth call of the polling timer's listeners into a meter tick (every 50 ms). */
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

private:
    utility::ListenerArray<Listener> listeners;
    int callCounter = 0;
};

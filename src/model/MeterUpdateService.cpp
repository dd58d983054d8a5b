/*
 * Divides down the polling timer: while active, four calls only count, the fifth calls the
 * listeners and resets the counter, and switching from inactive to active restarts the count.
 */
#include "model/MeterUpdateService.h"

void MeterUpdateService::pollingTimerCallback()
{
    if (!active)
        return;
    if (callCounter++ != callsPerTick - 1)
        return;

    listeners.call([](Listener& listener) { listener.updateMeters(); });
    callCounter = 0;
}

void MeterUpdateService::addListener(Listener* listener)
{
    listeners.add(listener);
}

void MeterUpdateService::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void MeterUpdateService::setActive(bool shouldBeActive)
{
    if (shouldBeActive && !active)
        callCounter = 0;
    active = shouldBeActive;
}

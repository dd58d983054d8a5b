#include "model/MeterUpdateService.h"

void MeterUpdateService::pollingTimerCallback()
{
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

/*
 * Drives one timer that runs the synchroniser on each tick and the listeners on odd ticks, unless
 * they are held.
 */
#include "usb_device/PollingTimer.h"

namespace UacLib
{

PollingTimer::~PollingTimer()
{
    stopTimer();
    stateSynchroniser = nullptr;
    listenersHeld = nullptr;
}

void PollingTimer::start()
{
    enabled = true;
    startTimer(intervalMs);
}

void PollingTimer::stop()
{
    enabled = false;
    stopTimer();
}

void PollingTimer::addListener(Listener* listener)
{
    // Only the first listener restarts the timer, and not after stop(), which clears enabled.
    if (listeners.add(listener) && listeners.size() == 1 && enabled)
        startTimer(intervalMs);
}

void PollingTimer::removeListener(Listener* listener)
{
    listeners.remove(listener);
    if (listeners.isEmpty())
        stopTimer();
}

void PollingTimer::addStateSynchroniser(std::function<void()> synchroniser)
{
    stateSynchroniser = std::move(synchroniser);
}

void PollingTimer::holdListenersWhile(std::function<bool()> deviceSilent)
{
    listenersHeld = std::move(deviceSilent);
}

void PollingTimer::timerCallback()
{
    if (stateSynchroniser)
        stateSynchroniser();

    // Ticks 1, 3, 5 reach the listeners, nominally 10 ms apart. The count advances even while they
    // are held, so the rhythm is kept.
    if ((++tickCounter % 2) != 0 && !(listenersHeld && listenersHeld()))
        listeners.call([](Listener& l) { l.pollingTimerCallback(); });
}

} // namespace UacLib

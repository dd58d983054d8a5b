/*
 * Drives listeners and callbacks from one timer. Each change to the registrations, the pause count
 * or the resting flag ends in updateRunning, which alone decides whether the timer runs.
 */
#include "ui/controls/MeterTimer.h"

JUCE_IMPLEMENT_SINGLETON(MeterTimer)

MeterTimer::MeterTimer() = default;

MeterTimer::~MeterTimer()
{
    stopTimer();
    clearSingletonInstance();
}

void MeterTimer::addListener(Listener* listener)
{
    listeners.add(listener);
    resting = false;
    updateRunning();
}

void MeterTimer::removeListener(Listener* listener)
{
    listeners.remove(listener);
    updateRunning();
}

MeterTimer::Remover MeterTimer::addCallback(std::function<void()>&& callback)
{
    callbacks.push_back(std::move(callback));
    auto position = std::prev(callbacks.end());
    // The order array holds the address of the list element, which stays valid while other
    // elements come and go.
    callbackOrder.add(&*position);
    resting = false;
    updateRunning();
    // The remover holds the clock weakly, so it can outlive it.
    return [clock = juce::WeakReference<MeterTimer>(this), position]
    {
        if (clock != nullptr)
            clock->removeCallback(position);
    };
}

void MeterTimer::removeCallback(Callbacks::iterator position)
{
    callbackOrder.remove(&*position);
    if (ticking)
        retired.splice(retired.end(), callbacks, position);
    else
        callbacks.erase(position);
    updateRunning();
}

void MeterTimer::setMetersActive(bool active)
{
    if (active && pauseCount == 0)
        return;
    pauseCount += active ? -1 : 1;
    updateRunning();
}

void MeterTimer::updateRunning()
{
    const bool shouldRun = pauseCount == 0 && !resting && (!listeners.isEmpty() || !callbackOrder.isEmpty());
    if (shouldRun == isTimerRunning())
        return;
    // Starting anew also restarts the period, so a resumed clock ticks a full period later.
    if (shouldRun)
        startTimer(intervalMs);
    else
        stopTimer();
}

void MeterTimer::tick()
{
    {
        const juce::ScopedValueSetter<bool> duringTick(ticking, true);
        listeners.call([](Listener& listener) { listener.timerCallback(); });
        callbackOrder.call([](std::function<void()>& callback) { callback(); });
    }
    // The setter restores the earlier value, so a tick nested in another still sees true here and
    // leaves the clearing to the outer one.
    if (!ticking)
        retired.clear();

    // A callback cannot tell whether it rests, so the clock rests only without any.
    bool allAtRest = callbackOrder.isEmpty();
    listeners.call([&allAtRest](Listener& listener) { allAtRest = allAtRest && listener.isAtRest(); });
    if (allAtRest && !listeners.isEmpty())
    {
        resting = true;
        updateRunning();
    }
}

void MeterTimer::wake()
{
    if (!resting)
        return;
    resting = false;
    // A paused clock stays stopped here; the cleared flag lets it start when the last pause ends.
    updateRunning();
}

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
    callbacks.push_front(std::move(callback));
    auto position = callbacks.begin();
    resting = false;
    updateRunning();
    return [clock = juce::WeakReference<MeterTimer>(this), position]
    {
        if (clock == nullptr)
            return;
        clock->callbacks.erase(position);
        clock->updateRunning();
    };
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
    const bool shouldRun = pauseCount == 0 && !resting && (!listeners.isEmpty() || !callbacks.empty());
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
    listeners.call([](Listener& listener) { listener.timerCallback(); });

    // A callback may remove itself (its remover erases only its own node), so step past it first.
    for (auto it = callbacks.begin(); it != callbacks.end();)
    {
        auto current = it++;
        (*current)();
    }

    // A callback cannot tell whether it rests, so the clock rests only without any.
    bool allAtRest = callbacks.empty();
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
    updateRunning();
}

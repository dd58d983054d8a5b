#include "ui/controls/MeterTimer.h"

JUCE_IMPLEMENT_SINGLETON(MeterTimer)

MeterTimer::MeterTimer()
{
    startTimer(intervalMs);
}

MeterTimer::~MeterTimer()
{
    stopTimer();
    clearSingletonInstance();
}

void MeterTimer::addListener(Listener* listener)
{
    listeners.add(listener);
}

void MeterTimer::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

MeterTimer::Remover MeterTimer::addCallback(std::function<void()>&& callback)
{
    callbacks.push_front(std::move(callback));
    auto position = callbacks.begin();
    return [this, position]
    {
        callbacks.erase(position);
    };
}

void MeterTimer::setMetersActive(bool active)
{
    if (active)
    {
        if (pauseCount == 0)
            return;
        if (--pauseCount == 0)
            startTimer(intervalMs);
        return;
    }

    if (pauseCount++ == 0)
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
}

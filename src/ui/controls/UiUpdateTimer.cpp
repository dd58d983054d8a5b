/*
 * Drives the flashing controls from one timer, so that they change phase together. Registration
 * starts the timer, each tick flips the shared phase and hands it to the registered objects, and
 * removing the last object stops it. The list holds plain pointers, so an object must unregister
 * before it is destroyed.
 */
#include "ui/controls/UiUpdateTimer.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON(UiUpdateTimer)

UiUpdateTimer::~UiUpdateTimer()
{
    stopTimer(flashTimerId);
    // Clears the singleton pointer so that it does not outlive the object.
    clearSingletonInstance();
}

void UiUpdateTimer::registerFlashableObject(IUiFlashableObject* object)
{
    if (object == nullptr || isRegistered(object))
        return;
    // Starting a running timer begins its interval again: registering 300 ms into a half period
    // puts the next flip 800 ms after the previous one.
    startTimer(flashTimerId, halfPeriodMs);
    objects.push_back(object);
}

void UiUpdateTimer::unregisterFlashableObject(IUiFlashableObject* object)
{
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
    if (objects.empty())
        stopTimer(flashTimerId);
}

bool UiUpdateTimer::isRegistered(const IUiFlashableObject* object) const
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

void UiUpdateTimer::timerCallback(int timerId)
{
    if (timerId != flashTimerId)
        return;

    phase = !phase;
    // By index: an object that leaves during the walk must not invalidate it.
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->onFlashPhaseChange(phase);
}

/*
 * Reads time from the registered ManualTime, or from the framework when none is registered.
 */
#include "utility/AnimationClock.h"

namespace utility
{

namespace
{
AnimationClock::ManualTime* manualTime = nullptr;
}

juce::uint32 AnimationClock::getMillisecondCounter() noexcept
{
    return manualTime != nullptr ? manualTime->get() : juce::Time::getMillisecondCounter();
}

AnimationClock::ManualTime::ManualTime(juce::uint32 startMs) : now(startMs)
{
    jassert(manualTime == nullptr);
    manualTime = this;
}

AnimationClock::ManualTime::~ManualTime()
{
    // Destroying an instance that is not the registered one leaves the pointer alone.
    if (manualTime == this)
        manualTime = nullptr;
}

} // namespace utility

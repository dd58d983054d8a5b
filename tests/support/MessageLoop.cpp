/*
 * Turns the message loop in short slices while a condition is awaited. The wait for posted
 * messages rests on the same loop, with a marker message as its condition.
 */
#include "support/MessageLoop.h"

#include <memory>

#include <juce_events/juce_events.h>

namespace zeltest
{

bool runMessageLoopUntil(const std::function<bool()>& predicate, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!predicate())
    {
        // One last look, as another thread may have met the condition since the loop's own check.
        if (juce::Time::getMillisecondCounter() >= end)
            return predicate();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

bool deliverPostedMessages(int timeoutMs)
{
    // Shared with the message, which may still be queued when a time-out ends the wait.
    auto delivered = std::make_shared<bool>(false);
    // Messages are delivered in posting order, so once this one has run, the earlier ones have
    // too.
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    return runMessageLoopUntil([delivered] { return *delivered; }, timeoutMs);
}

void runMessageLoopFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace zeltest

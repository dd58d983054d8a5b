#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace zeltest
{

bool runMessageLoopUntil(const std::function<bool()>& predicate, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!predicate())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return predicate();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    }
    return true;
}

void runMessageLoopFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

} // namespace zeltest

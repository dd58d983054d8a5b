/*
 * Blocks the first thread to arrive until the test signals a stop or a timeout passes, then sleeps
 * on.
 */
#include "support/ThreadHold.h"

namespace zeltest
{

void ThreadHold::holdHere()
{
    if (taken.exchange(true))
        return;

    held.signal();
    stopping.wait(defaultTimeoutMs);
    juce::Thread::sleep(holdMs);
    released = true;
}

bool ThreadHold::waitUntilHeld(int timeoutMs)
{
    return held.wait(timeoutMs);
}

void ThreadHold::stopBegins()
{
    stopping.signal();
}

} // namespace zeltest

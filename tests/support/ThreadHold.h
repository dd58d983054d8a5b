#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

#include "support/MessageLoop.h"

namespace zeltest
{

/** Keeps a worker thread from going on while the test stops it, well past any limit a timed stop
    would give it: the way a loaded machine may leave a thread unscheduled. A stop that waits returns
    once the hold is over; one that gives up kills the thread in the middle of the hold.

    The worker calls holdHere() from a callback it makes; the hold must outlive the worker. */
class ThreadHold
{
public:
    /** How long the worker is kept once the stop has begun. */
    static constexpr int holdMs = 15000;

    /** On the worker. The first call tells the test the worker is held, waits for the stop to begin
        and then keeps the thread for holdMs; later calls return at once. */
    void holdHere();

    /** Waits until a worker is held. */
    bool waitUntilHeld(int timeoutMs = defaultTimeoutMs);
    /** Called just before the test stops the worker. */
    void stopBegins();
    /** Whether the worker was held and went on after the hold. */
    bool wasReleased() const { return released; }

private:
    std::atomic<bool> taken{false};
    std::atomic<bool> released{false};
    juce::WaitableEvent held{true};
    juce::WaitableEvent stopping{true};
};

} // namespace zeltest

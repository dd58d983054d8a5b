/*
 * Pins down which ticks reach the state synchroniser and which reach the listeners, when the timer
 * runs, and that listeners may leave during a callback. Tests that count exact calls first use
 * stop() and then call tick() themselves, so the message loop cannot add ticks of its own. The
 * last test leaves the timer running and checks that it fires from the message loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/MessageLoop.h"
#include "usb_device/PollingTimer.h"

namespace
{

struct CountingListener : UacLib::PollingTimer::Listener
{
    int calls = 0;
    std::function<void()> onCall;
    void pollingTimerCallback() override
    {
        // Counted before onCall runs, so a listener that removes itself there still shows its
        // call.
        ++calls;
        if (onCall)
            onCall();
    }
};

TEST(PollingTimer, SynchroniserEveryTickListenersEveryOddTick)
{
    UacLib::PollingTimer timer;
    timer.stop(); // stepped by hand
    int syncCalls = 0;
    timer.addStateSynchroniser([&] { ++syncCalls; });
    CountingListener listener;
    timer.addListener(&listener);

    timer.tick();
    EXPECT_EQ(syncCalls, 1);
    EXPECT_EQ(listener.calls, 1);
    timer.tick();
    EXPECT_EQ(syncCalls, 2);
    EXPECT_EQ(listener.calls, 1);
    // These are ticks 3 to 10. The odd ones, 3, 5, 7 and 9, add four calls to the one from tick 1,
    // giving 5.
    for (int i = 0; i < 8; ++i)
        timer.tick();
    EXPECT_EQ(listener.calls, 5);
}

TEST(PollingTimer, HeldListenersMissTheirTicksButTheSynchroniserRuns)
{
    UacLib::PollingTimer timer;
    timer.stop();
    int syncCalls = 0;
    bool silent = false;
    timer.addStateSynchroniser([&] { ++syncCalls; });
    timer.holdListenersWhile([&] { return silent; });
    CountingListener listener;
    timer.addListener(&listener);

    silent = true;
    for (int i = 0; i < 10; ++i)
        timer.tick();
    EXPECT_EQ(syncCalls, 10);
    EXPECT_EQ(listener.calls, 0);

    // Ticks 11 to 20 contain five odd ones; the missed calls are not made up for.
    silent = false;
    for (int i = 0; i < 10; ++i)
        timer.tick();
    EXPECT_EQ(listener.calls, 5); // parity kept: still every other tick
}

TEST(PollingTimer, FirstListenerStartsOnlyAnEnabledTimer)
{
    UacLib::PollingTimer enabled;
    CountingListener listener;
    enabled.addListener(&listener);
    EXPECT_TRUE(enabled.isRunning());
    // Losing its last listener stops the timer but leaves it enabled, unlike stop(), after which
    // adding a listener does not start it.
    enabled.removeListener(&listener);
    EXPECT_FALSE(enabled.isRunning());
    EXPECT_TRUE(enabled.isEnabled());

    UacLib::PollingTimer stopped;
    stopped.stop();
    stopped.addListener(&listener);
    EXPECT_FALSE(stopped.isRunning());
}

TEST(PollingTimer, ListenerRemovingItselfDoesNotSkipOthers)
{
    UacLib::PollingTimer timer;
    timer.stop();
    CountingListener first, second, third;
    // Removal happens while tick() is going through the listeners. A plain index walk would then
    // step over third, which has moved into second's place.
    second.onCall = [&]
    {
        timer.removeListener(&second);
    };
    timer.addListener(&first);
    timer.addListener(&second);
    timer.addListener(&third);
    timer.tick();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(third.calls, 1);
}

TEST(PollingTimer, RunsOnTheMessageLoop)
{
    UacLib::PollingTimer timer;
    CountingListener listener;
    timer.addListener(&listener);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return listener.calls >= 3; }));
}

} // namespace

/*
 * Steps the meter service by hand, so no test depends on real time. A recorder listens to the
 * service, counts its calls and can append its id to a log shared with other recorders, which
 * reveals the calling order. Most tests invoke the polling callback directly; one puts the service
 * behind a stopped timer and ticks that instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/MeterUpdateService.h"
#include "usb_device/PollingTimer.h"

namespace
{
struct TickRecorder : MeterUpdateService::Listener
{
    std::vector<int>* log = nullptr;
    int id = 0;
    int ticks = 0;
    void updateMeters() override
    {
        ++ticks;
        if (log != nullptr)
            log->push_back(id);
    }
};
} // namespace

TEST(MeterUpdateService, TicksOnEveryFifthCall)
{
    MeterUpdateService service;
    TickRecorder recorder;
    service.addListener(&recorder);

    std::vector<int> ticksAfterCall;
    for (int call = 1; call <= 10; ++call)
    {
        // Comparing the count around each call records where a tick lands, so a wrong phase fails
        // as well as a wrong period.
        const int before = recorder.ticks;
        service.pollingTimerCallback();
        if (recorder.ticks != before)
            ticksAfterCall.push_back(call);
    }
    EXPECT_EQ(ticksAfterCall, (std::vector<int>{5, 10}));
}

TEST(MeterUpdateService, ListenersRegisterOnceAndRunLastAddedFirst)
{
    MeterUpdateService service;
    std::vector<int> log;
    TickRecorder first, second;
    first.log = second.log = &log;
    first.id = 1;
    second.id = 2;

    service.addListener(nullptr);
    service.addListener(&first);
    service.addListener(&second);
    // Adding a listener again neither duplicates nor moves it: a move would give the order 1, 2.
    service.addListener(&first);

    for (int call = 0; call < 5; ++call)
        service.pollingTimerCallback();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    service.removeListener(&second);
    for (int call = 0; call < 5; ++call)
        service.pollingTimerCallback();
    EXPECT_EQ(log, (std::vector<int>{2, 1, 1}));
}

TEST(MeterUpdateService, RunsEveryFiftyMillisecondsOnThePollingClock)
{
    UacLib::PollingTimer timer;
    MeterUpdateService service;
    TickRecorder recorder;
    timer.addListener(&service);
    service.addListener(&recorder);
    timer.stop(); // stepped by hand below

    // The timer ticks every 5 ms and calls its listeners on every second tick.
    const int ticksPerMeterTick = 50 / UacLib::PollingTimer::intervalMs;
    // Three periods are 30 timer ticks, hence 15 callbacks and 3 meter ticks.
    for (int tick = 0; tick < 3 * ticksPerMeterTick; ++tick)
        timer.tick();
    EXPECT_EQ(recorder.ticks, 3);
    // The service is destroyed before the timer, so it leaves the timer's list first.
    timer.removeListener(&service);
}

TEST(MeterUpdateService, InactiveItReadsNothingAndActiveAgainTicksFiveCallsOn)
{
    MeterUpdateService service;
    TickRecorder recorder;
    service.addListener(&recorder);

    for (int call = 0; call < 3; ++call)
        service.pollingTimerCallback();
    service.setActive(false);
    for (int call = 0; call < 20; ++call)
        service.pollingTimerCallback();
    EXPECT_EQ(recorder.ticks, 0);

    // The calls counted before the pause do not shorten the first period after it.
    service.setActive(true);
    // Had the three earlier calls still counted, the second call here would tick.
    for (int call = 0; call < 4; ++call)
        service.pollingTimerCallback();
    EXPECT_EQ(recorder.ticks, 0);
    service.pollingTimerCallback();
    EXPECT_EQ(recorder.ticks, 1);
}

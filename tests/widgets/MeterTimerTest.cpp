#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "ui/controls/MeterTimer.h"

namespace
{

struct Recorder : MeterTimer::Listener
{
    Recorder(juce::StringArray& log, juce::String name) : calls(log), label(std::move(name)) {}
    void timerCallback() override
    {
        calls.add(label);
        if (onTick)
            onTick();
    }

    juce::StringArray& calls;
    juce::String label;
    std::function<void()> onTick;
};

struct MeterTimerTest : zeltest::AssertionFreeTest
{
    juce::ScopedJuceInitialiser_GUI gui;
    MeterTimer& clock = *MeterTimer::getInstance();
    juce::StringArray calls;
};

} // namespace

TEST_F(MeterTimerTest, RunsOnlyWhileSomethingListensAndNoPauseIsLeft)
{
    ASSERT_FALSE(clock.isRunning()) << "nothing listens yet";

    Recorder meter(calls, "meter");
    clock.addListener(&meter);
    EXPECT_TRUE(clock.isRunning());

    // Two pages up: both must go before the meters move again; a stray resume changes nothing.
    clock.setMetersActive(false);
    clock.setMetersActive(false);
    EXPECT_FALSE(clock.isRunning());
    clock.setMetersActive(true);
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FALSE(clock.areMetersActive());
    clock.setMetersActive(true);
    EXPECT_TRUE(clock.isRunning());
    clock.setMetersActive(true);
    EXPECT_EQ(clock.getPauseCount(), 0);

    clock.removeListener(&meter);
    EXPECT_FALSE(clock.isRunning());

    auto remove = clock.addCallback([] {});
    EXPECT_TRUE(clock.isRunning());
    remove();
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(MeterTimerTest, TickCallsListenersNewestFirstThenCallbacksNewestFirstAndSurvivesRemovals)
{
    Recorder first(calls, "first"), second(calls, "second");
    clock.addListener(&first);
    clock.addListener(&second);
    second.onTick = [&]
    {
        clock.removeListener(&second);
    };

    MeterTimer::Remover removeOlder, removeNewer;
    removeOlder = clock.addCallback([&] { calls.add("older"); });
    removeNewer = clock.addCallback(
        [&]
        {
            calls.add("newer");
            removeNewer(); // a ring that stops itself on its own tick
        });

    clock.tick();
    EXPECT_EQ(calls.joinIntoString(","), "second,first,newer,older");

    calls.clear();
    clock.tick();
    EXPECT_EQ(calls.joinIntoString(","), "first,older");

    clock.removeListener(&first);
    removeOlder();
    EXPECT_FALSE(clock.isRunning());
}

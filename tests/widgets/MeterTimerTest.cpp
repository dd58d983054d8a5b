/*
 * Checks when the meter clock runs, pauses and rests, and in which order one tick reaches its
 * listeners and callbacks. The tests tick the clock by hand and compare a comma-joined log of
 * names, so a wrong order, a missing call and a repeated call all show in one string. Listeners
 * and callbacks that a test registers come off the clock before the objects they refer to go out
 * of scope.
 */
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "ui/controls/MeterTimer.h"
#include "ui/controls/ModernMeterComponent.h"

namespace
{

struct Recorder : MeterTimer::Listener
{
    Recorder(juce::StringArray& log, juce::String name) : calls(log), label(std::move(name)) {}
    void timerCallback() override
    {
        // Logged before the hook runs, so a listener that removes itself in onTick still shows up
        // for that tick.
        calls.add(label);
        if (onTick)
            onTick();
    }

    // Shared by reference: several recorders write into one list, which is how their relative
    // order becomes visible.
    juce::StringArray& calls;
    juce::String label;
    std::function<void()> onTick;
};

struct MeterTimerTest : zeltest::AssertionFreeTest
{
    // Members are set up in declaration order, so JUCE is initialised before the clock is fetched
    // and shut down after the log is gone.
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
    // The count is already 0 here. Were it to drop to -1, the next pause would only bring it back
    // to 0 and the meters would keep moving under an open page.
    clock.setMetersActive(true);
    EXPECT_EQ(clock.getPauseCount(), 0);

    clock.removeListener(&meter);
    EXPECT_FALSE(clock.isRunning());

    // A callback has no handle but the function returned here, so the caller must keep it to take
    // the callback off again.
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
    // The second listener is called first, being the newest, and leaves the list during the walk;
    // the first one must still get its call in the same tick.
    second.onTick = [&]
    {
        clock.removeListener(&second);
    };

    // Declared ahead of the callbacks because the newer one captures its own remover by reference;
    // the remover is assigned by the time a tick can use it.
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

namespace
{

/** Named callbacks on the clock that log their calls; each is removed at most once. */
struct Callbacks
{
    explicit Callbacks(MeterTimer& c) : clock(c) {}
    ~Callbacks()
    {
        // Each pass erases one entry, so the loop ends. The callbacks capture this object and must
        // be off the clock before it is destroyed.
        while (!removers.empty())
            remove(removers.begin()->first);
    }

    void add(const juce::String& name, std::function<void()> onCall = {})
    {
        // Names must be unique within one object: adding a name again overwrites its stored
        // remover, and the earlier callback can no longer be removed by name.
        removers[name] = clock.addCallback(
            [this, name, onCall]
            {
                calls.add(name);
                if (onCall)
                    onCall();
            });
    }
    void remove(const juce::String& name)
    {
        // The entry leaves the map before the remover is called, so removing the same name twice
        // throws from at() and never runs a remover a second time.
        auto remover = std::move(removers.at(name));
        removers.erase(name);
        remover();
    }
    juce::String tick()
    {
        calls.clear();
        clock.tick();
        return calls.joinIntoString(",");
    }

    MeterTimer& clock;
    std::map<juce::String, MeterTimer::Remover> removers;
    juce::StringArray calls;
};

} // namespace

// Under the address sanitizer a walk that steps onto a removed callback fails here.
TEST_F(MeterTimerTest, CallbacksMayRemoveOrAddCallbacksDuringATick)
{
    struct Case
    {
        const char* what;
        const char* acting; // the callback that acts, on its first call; they run c, b, a
        std::function<void(Callbacks&)> act;
        const char* firstTick;
        const char* secondTick;
    };
    // A removed callback that has not had its turn is skipped in the same tick, while one already
    // called stays in that tick's log. A callback added during a tick waits for the next one: d
    // joins at the front, which the walk has passed, so the first tick gives c,b,a and the second
    // d,c,b,a.
    const Case cases[] = {
        {"removing the next", "c", [](Callbacks& all) { all.remove("b"); }, "c,a", "c,a"},
        {"removing the one after next", "c", [](Callbacks& all) { all.remove("a"); }, "c,b", "c,b"},
        {"removing itself and the next", "b",
         [](Callbacks& all)
         {
             all.remove("b");
             all.remove("a");
         },
         "c,b", "c"},
        {"removing one already called", "b", [](Callbacks& all) { all.remove("c"); }, "c,b,a", "b,a"},
        {"adding one", "b", [](Callbacks& all) { all.add("d"); }, "c,b,a", "d,c,b,a"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            Callbacks all(clock);
            bool acted = false;
            for (const juce::String name : {"a", "b", "c"})
                all.add(name,
                        [&, name]
                        {
                            // Acts once only. On the second tick a repeated removal would look up
                            // a name that is gone, and a repeated add would register d twice.
                            if (name == c.acting && !std::exchange(acted, true))
                                c.act(all);
                        });

            EXPECT_EQ(all.tick(), c.firstTick);
            EXPECT_EQ(all.tick(), c.secondTick);
        }
        EXPECT_FALSE(clock.isRunning());
    }
}

TEST_F(MeterTimerTest, RestsWhileEveryMeterIsAtTheFloorAndWakesForALevelAboveIt)
{
    ModernMeterComponent left, right;
    left.setSize(10, 66);
    right.setSize(10, 66);
    ASSERT_TRUE(clock.isRunning());
    // The clock goes to rest in a tick, not on registration: the meters start it, and the first
    // tick finds both at the floor.
    clock.tick();
    EXPECT_FALSE(clock.isRunning()) << "a silent console needs no ticks";
    EXPECT_TRUE(clock.isResting());

    left.setMeterValue(-90.0f);
    EXPECT_FALSE(clock.isRunning()) << "below the floor nothing moves";
    left.setMeterValue(-20.0f);
    EXPECT_TRUE(clock.isRunning());

    // The level goes: the bar falls, the peak is held and falls, and only then the clock rests.
    clock.tick();
    EXPECT_GT(left.getBarLength(), 0);
    left.setMeterValue(-128.0f);
    int ticks = 0;
    // The limit keeps a clock that never rests from hanging the test; the tick count below then
    // fails instead.
    while (clock.isRunning() && ticks < 500)
    {
        EXPECT_TRUE(left.getBarLength() > 0 || left.getPeakPosition() > 0 || ticks == 0) << ticks;
        clock.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, ModernMeterComponent::peakHoldTicks + 23)
        << "held 2 s, then 23 ticks of 2 dB from -20 to -66";
    EXPECT_EQ(left.getBarLength(), 0);
    EXPECT_EQ(left.getPeakPosition(), 0);

    // A pause and its end leave a resting clock resting.
    clock.setMetersActive(false);
    clock.setMetersActive(true);
    EXPECT_FALSE(clock.isRunning());

    // Anything that cannot tell whether it rests keeps the clock going.
    Recorder other(calls, "other");
    clock.addListener(&other);
    EXPECT_TRUE(clock.isRunning());
    // Running straight after registration proves little, since rest is decided during a tick; the
    // check after this one is the one that counts.
    clock.tick();
    EXPECT_TRUE(clock.isRunning());
    clock.removeListener(&other);
    auto remove = clock.addCallback([] {});
    clock.tick();
    EXPECT_TRUE(clock.isRunning());
    remove();
    clock.tick();
    EXPECT_FALSE(clock.isRunning());
}

/*
 * Tests ClockManager over its simulated back end, from two sides. HostOnlyClockTest adds host
 * devices by hand and checks how one is found by name and how rates and clock sources are accepted
 * or refused. The SimulatedHostClock tests join the back end to a simulated interface, where a
 * change reaches the engine's values and queues state words, which a synchroniser passes on to the
 * clock sources. The last test covers the choice and replacement of the back end. Calls return 0
 * on success and 2 on failure.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "support/ScopedEnvironment.h"
#include "usb_device/ClockManager.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/AlsaClockManagerImpl.h"
#include "usb_device/platform/SimulatedClockManagerImpl.h"

using namespace UacLib;
using controltest::Bytes;
using controltest::le32;
using controltest::LogCapture;
using controltest::SimulatedInterface;
using Range = ClockManagerImplBase::NominalRateRange;

namespace
{

/** The host's side alone: host devices of their own, none standing for the interface. */
class HostOnlyClockTest : public ::testing::Test
{
protected:
    SimulatedInterface device; // product name "ZEL 16"
    // Owned by `manager`, which takes it over in the next member's initialiser; it must therefore
    // stay declared before `manager`.
    SimulatedClockManagerImpl* host = new SimulatedClockManagerImpl(false);
    ClockManager manager{std::unique_ptr<ClockManagerImplBase>(host)};
};

} // namespace

TEST_F(HostOnlyClockTest, RateIsValidOnlyAsTheMinimumOfARange)
{
    struct Case
    {
        const char* what;
        std::vector<Range> ranges;
        unsigned int rate;
        int result;
    };
    // Only the lower end of a range counts. For {44100, 96000}, 44100 is accepted, while 48000 and
    // 96000 are refused although the range covers them.
    const std::vector<Case> cases = {
        {"a listed rate", SimulatedClockManagerImpl::standardRates(), 96000, 0},
        {"an unlisted rate", SimulatedClockManagerImpl::standardRates(), 192000, 2},
        {"the bottom of a continuous range", {{44100, 96000}}, 44100, 0},
        {"inside a continuous range", {{44100, 96000}}, 48000, 2},
        {"the top of a continuous range", {{44100, 96000}}, 96000, 2},
        {"no ranges", {}, 48000, 2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new host device for each case, so its write count starts at 0 and its nominal rate at
        // 48000.
        auto& hostDevice = host->addHostDevice("ZEL 16");
        hostDevice.nominalRates = c.ranges;
        EXPECT_EQ(manager.setSampleRate(device.audio.get(), c.rate), c.result);
        EXPECT_EQ(hostDevice.nominalRateWrites, c.result == 0 ? 1 : 0);
        // A refused rate must leave the nominal rate as it was, not merely return an error.
        EXPECT_EQ(hostDevice.nominalRate, c.result == 0 ? double(c.rate) : 48000.0);
        hostDevice.name = "used"; // out of the way of the next case
    }
}

TEST_F(HostOnlyClockTest, CurrentRateIsTheActualRateCutToWholeHertz)
{
    auto& hostDevice = host->addHostDevice("ZEL 16");
    unsigned int rate = 1;

    hostDevice.nominalRate = 44100.0;
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 44100u); // no actual rate: the nominal one

    // The fraction is dropped, not rounded: 47999.7 gives 47999, not 48000.
    hostDevice.actualRate = 47999.7;
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 47999u);

    // Converting NaN to an integer is undefined in C++, so this input needs an answer of its own:
    // 0, with the call still succeeding.
    hostDevice.actualRate = std::nan("");
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 0u);

    // Not found: the value stays.
    rate = 5;
    // One added space is enough for the device not to be found.
    hostDevice.name = "ZEL 16 ";
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 2);
    EXPECT_EQ(rate, 5u);
    EXPECT_EQ(manager.getCurrentSampleRate(nullptr, rate), 2);
}

TEST_F(HostOnlyClockTest, HostDeviceIsFoundByTheExactProductName)
{
    auto& trailingSpace = host->addHostDevice("ZEL 16 ");
    EXPECT_EQ(manager.setSampleRate(device.audio.get(), 96000), 2);
    EXPECT_EQ(trailingSpace.nominalRateWrites, 0);

    // Differs in letter case only and stands before the exact matches, so a comparison that
    // ignored case would pick it. Of the two equal names, the first one added is used.
    auto& lowerCase = host->addHostDevice("zel 16");
    auto& first = host->addHostDevice("ZEL 16");
    auto& second = host->addHostDevice("ZEL 16");
    EXPECT_EQ(manager.setSampleRate(device.audio.get(), 96000), 0);
    EXPECT_EQ(lowerCase.nominalRateWrites, 0);
    EXPECT_EQ(first.nominalRateWrites, 1);
    EXPECT_EQ(second.nominalRateWrites, 0);
}

TEST_F(HostOnlyClockTest, ClockSourceIsSelectedByName)
{
    LogCapture log;
    auto& hostDevice = host->addHostDevice("ZEL 16");
    // Two sources share a name on purpose: the first match, with ID 9, has to win over 11.
    hostDevice.clockSources = {{"Internal", 7}, {"Optical 1 ADAT", 9}, {"Optical 1 ADAT", 11}};

    EXPECT_EQ(manager.setClockSource(device.audio.get(), "Optical 1 ADAT"), 0);
    EXPECT_EQ(hostDevice.currentClockSource, 9u);

    EXPECT_EQ(manager.setClockSource(device.audio.get(), "Word Clock"), 2);
    EXPECT_EQ(hostDevice.currentClockSource, 9u);
    EXPECT_TRUE(log.messages.contains("Selecting clock source Word Clock"));

    // Without a clock-source property there is nothing to select, but the request is still logged.
    hostDevice.hasClockSourceProperty = false;
    hostDevice.clockSources.clear();
    EXPECT_EQ(manager.setClockSource(device.audio.get(), "Internal"), 2);
    // Still the single write of the first request; neither of the two failed ones reached the
    // device.
    EXPECT_EQ(hostDevice.clockSourceWrites, 1);
    EXPECT_TRUE(log.messages.contains("Selecting clock source Internal"));
}

TEST(SimulatedHostClock, RateChangeReachesTheInterfaceAndItsStateWord)
{
    SimulatedInterface device;
    ClockManager manager(std::make_unique<SimulatedClockManagerImpl>());

    // The clock sources pick the change up through the state word, as on hardware.
    UacStateSynchroniser synchroniser(device.extensionUnit(62), 6);
    int notifications = 0;
    // Counts rate notifications from all sources together in the test's own variable.
    struct Listener : UacClockSource::Listener
    {
        int& n;
        explicit Listener(int& count) : n(count) {}
        void sampleRateChanged(UacClockSource*) override { ++n; }
        void validityChanged(UacClockSource*) override {}
    } listener(notifications);

    std::vector<UacClockSource*> sources;
    for (unsigned int i = 0; i < unsigned(device.audio->getNumClockSources()); ++i)
    {
        auto* source = device.audio->getClockSourceAtIndex(i);
        sources.push_back(source);
        // Ties each source's ID to its own handler, so a state word read by update() makes that
        // source refresh itself.
        synchroniser.addStateChangeHandler(source->getId(), 1, {1, 2},
                                           [source](UacUnitControlId id) { source->uacControlUpdated(id); });
        source->addListener(&listener);
    }
    // Discards anything counted during the set-up, so that only the rate change below is measured.
    notifications = 0;

    unsigned int rate = 0;
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 48000u);

    EXPECT_EQ(manager.setSampleRate(device.audio.get(), 88200), 0);
    // The new rate must be held by both units, 41 and 45, as four little-endian bytes.
    EXPECT_EQ(device.engine().getValue(41, 1, 0), le32(88200));
    EXPECT_EQ(device.engine().getValue(45, 1, 0), le32(88200));
    EXPECT_EQ(device.engine().getNumQueuedStateWords(), static_cast<int>(sources.size()));

    // The change queues one word for each clock source, so the queue is worked off until it is
    // empty before notifications are counted.
    while (device.engine().getNumQueuedStateWords() > 0)
        synchroniser.update();
    EXPECT_EQ(notifications, static_cast<int>(sources.size()));
    for (auto* source : sources)
    {
        // Starts at 0, so a source that supplied no rate would show up in the comparison.
        int cached = 0;
        source->getSampleRate(cached);
        EXPECT_EQ(cached, 88200);
    }
    EXPECT_EQ(manager.getCurrentSampleRate(device.audio.get(), rate), 0);
    EXPECT_EQ(rate, 88200u);

    // The same rate again changes nothing; an unoffered one is refused.
    EXPECT_EQ(manager.setSampleRate(device.audio.get(), 88200), 0);
    EXPECT_EQ(manager.setSampleRate(device.audio.get(), 32000), 2);
    EXPECT_EQ(device.engine().getNumQueuedStateWords(), 0);
    EXPECT_EQ(device.engine().getValue(41, 1, 0), le32(88200));

    // The sources belong to `device`, which outlives the listener, so they must let go of it
    // first.
    for (auto* source : sources)
        source->removeListener(&listener);
}

TEST(SimulatedHostClock, ClockSourcesAreTheInterfacesByName)
{
    struct Case
    {
        SimulatedProduct product;
        const char* name;
        int result;
        Bytes pin; // the selector's pin afterwards; empty: no selector
    };
    // A success moves the selector to the pin of the named source, such as 4 for "Optical 2". A
    // name the product does not have leaves the pin at 1. The zel4 has no selector, so "Internal"
    // succeeds with nothing to move, and "internal" fails because letter case counts.
    const std::vector<Case> cases = {
        {SimulatedProduct::zel16, "Optical 2", 0, {4}},
        {SimulatedProduct::zel16, "Optical 1", 2, {1}},
        {SimulatedProduct::zel16WithoutOpticalClocks, "Optical 1", 0, {2}},
        {SimulatedProduct::zel4, "Internal", 0, {}},
        {SimulatedProduct::zel4, "internal", 2, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(SimulatedProducts::getName(c.product) + " " + c.name).toStdString());
        SimulatedInterface device(c.product);
        ClockManager manager(std::make_unique<SimulatedClockManagerImpl>());
        EXPECT_EQ(manager.setClockSource(device.audio.get(), c.name), c.result);
        EXPECT_EQ(device.engine().getValue(40, 1, 0), c.pin);
        // A state word is queued only where a selector was moved: the request must succeed and the
        // product must have one.
        EXPECT_EQ(device.engine().getNumQueuedStateWords(), c.result == 0 && !c.pin.empty() ? 1 : 0);
    }
}

TEST(ClockManagerBackEnd, SimulatedWhenTheSimulatedInterfaceIsInUse)
{
    {
        // Each variable setting lasts for its own block, so the two choices do not affect each
        // other.
        const zeltest::ScopedEnvironment simulated(UsbDevices::simulatedDeviceVariable, "zel16");
        EXPECT_NE(dynamic_cast<SimulatedClockManagerImpl*>(ClockManager::createDefaultImplementation().get()),
                  nullptr);
    }
    {
        const zeltest::ScopedEnvironment none(UsbDevices::simulatedDeviceVariable, {});
        EXPECT_NE(dynamic_cast<AlsaClockManagerImpl*>(ClockManager::createDefaultImplementation().get()),
                  nullptr);
    }

    // A null back end is refused, and the manager keeps the one it has.
    ClockManager manager(std::make_unique<SimulatedClockManagerImpl>());
    // Returns null here, and the check below shows that the simulated back end is still in place.
    EXPECT_EQ(manager.setImplementation(nullptr), nullptr);
    EXPECT_NE(dynamic_cast<SimulatedClockManagerImpl*>(&manager.getImplementation()), nullptr);
}

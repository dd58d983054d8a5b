/*
 * Runs LibusbScanner behind the UsbDevices list against a bus the test controls, and checks what
 * the list holds and what it tells its listeners. Changes made on the bus reach the list by
 * hot-plug notice, by periodic rescan or by a direct rescan() call, and tests waiting for the
 * first two run the message loop meanwhile. The fixture's start() has to come before any use of
 * the bus, scanner or list, which all end with deleteInstance(). The last two tests build their
 * own list, one over a bus that blocks the event thread and one over the machine's real bus.
 */
#include <gtest/gtest.h>

#include "LibusbFakes.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/ThreadHold.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/LibusbBus.h"
#include "usb_device/platform/LibusbScanner.h"

using namespace UacLib;
using namespace libusbtest;

namespace
{

// The pointers are compared but not followed, so entries for removed devices can stay in the
// vectors.
struct ListRecorder : UsbDevices::Listener
{
    std::vector<UsbDevice*> added;
    std::vector<UsbDevice*> removed;
    void deviceAdded(UsbDevice* d) override { added.push_back(d); }
    void deviceRemoved(UsbDevice* d) override { removed.push_back(d); }
};

class LibusbScannerTest : public ::testing::Test
{
protected:
    // Hands the bus to the scanner and the scanner to the list, keeping plain pointers taken
    // before each move. The short event wait and zero retry delay keep the tests quick. The bus is
    // still empty when the recorder is added, so it misses no arrival.
    void start(bool withHotplug, int rescanIntervalMs)
    {
        auto ownedBus = std::make_unique<ScriptedBus>(withHotplug);
        bus = ownedBus.get();
        LibusbScanner::Options options;
        options.rescanIntervalMs = rescanIntervalMs;
        options.eventWaitMs = 10;
        options.openRetryDelayMs = 0;
        auto ownedScanner = std::make_unique<LibusbScanner>(std::move(ownedBus), options);
        scanner = ownedScanner.get();
        list = UsbDevices::createForTesting(std::move(ownedScanner));
        list->addListener(&recorder);
    }

    // Leaves bus, scanner and list dangling, so a test that calls this itself must call start()
    // again before using them.
    void TearDown() override { UsbDevices::deleteInstance(); }

    juce::StringArray listedUids() const
    {
        juce::StringArray uids;
        for (auto* d : list->getDevices())
            uids.add(d->getUid());
        return uids;
    }

    ScriptedBus* bus = nullptr;
    LibusbScanner* scanner = nullptr;
    UsbDevices* list = nullptr;
    ListRecorder recorder;
};

// One hour in milliseconds, 3,600,000, far longer than a test takes. With it as the interval,
// changes come only from notices or from rescan().
const int never = 60 * 60 * 1000;

} // namespace

TEST_F(LibusbScannerTest, PeriodicRescanFindsChangesWhereHotplugIsMissingOrSilent)
{
    // Either way no notice is sent, so the 20 ms rescan alone has to find the device. The second
    // pass shows that having hot-plug does not switch the periodic rescan off.
    for (const bool hotplugPresentButSilent : {false, true})
    {
        SCOPED_TRACE(hotplugPresentButSilent ? "silent hot-plug" : "no hot-plug");
        start(hotplugPresentButSilent, 20);
        EXPECT_EQ(scanner->isUsingHotplug(), hotplugPresentButSilent);

        auto device = DeviceScript::make(1, {2}, 3);
        bus->plug(device); // no notice
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDeviceCount() == 1; }));
        EXPECT_EQ(recorder.added.size(), 1u);

        bus->unplug(device);
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDeviceCount() == 0; }));
        EXPECT_EQ(recorder.removed, recorder.added);

        // Ends this pass's list so that start() can create the next one. The recorder is emptied
        // too, as each pass expects exactly one arrival.
        TearDown();
        recorder = {};
    }
}

TEST_F(LibusbScannerTest, RepeatedOrUnmatchedNoticesLeaveTheListConsistent)
{
    start(true, never);
    ASSERT_TRUE(scanner->isUsingHotplug());

    auto device = DeviceScript::make(1, {2}, 3);
    bus->plug(device, 2); // the arrival is reported twice
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDeviceCount() == 1; }));

    bus->notice(); // a departure of a device never listed
    auto other = DeviceScript::make(1, {5}, 9);
    bus->plug(other, 0);
    bus->unplug(other, 1);
    // The expected outcome is that nothing changes, so there is no condition to wait for; the loop
    // runs for a fixed time to let a wrong report show up.
    zeltest::runMessageLoopFor(100);

    EXPECT_EQ(list->getDeviceCount(), 1);
    EXPECT_EQ(recorder.added.size(), 1u);
    EXPECT_TRUE(recorder.removed.empty());

    bus->unplug(device, 2); // and the departure twice
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDeviceCount() == 0; }));
    // Leaves time for the second departure notice, which must not add a second removal to the
    // recorder.
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(recorder.removed, recorder.added);
}

TEST_F(LibusbScannerTest, DevicesAreTheSameWhileLocationAndAddressAre)
{
    start(false, never);

    // Two identical interfaces on two ports are two devices.
    auto left = DeviceScript::make(1, {1}, 4, 0x3E5B, 10);
    auto right = DeviceScript::make(1, {2}, 5, 0x3E5B, 10);
    bus->plug(left);
    bus->plug(right);
    // With no hot-plug and no periodic rescan due, this call makes the change, and the checks rely
    // on the list being up to date when it returns.
    scanner->rescan();
    ASSERT_EQ(list->getDevices(0x3E5B, 10).size(), 2);
    auto* rightHandle = list->getDevices(0x3E5B, 10)[1];

    // Unplugging one reports only that one.
    bus->unplug(left);
    scanner->rescan();
    ASSERT_EQ(recorder.removed.size(), 1u);
    EXPECT_EQ(list->getDeviceAtIndex(0), rightHandle);

    // Re-enumerating on the same port with a new address (a switch into DFU mode)
    // is a removal and an addition with a new handle.
    bus->unplug(right);
    // Same bus, port and IDs as before; only the address differs, 6 instead of 5, so the address
    // alone must make it a new device.
    auto again = DeviceScript::make(1, {2}, 6, 0x3E5B, 10);
    bus->plug(again);
    scanner->rescan();
    EXPECT_EQ(recorder.removed.back(), rightHandle);
    EXPECT_EQ(list->getDeviceCount(), 1);
    EXPECT_EQ(list->getDeviceAtIndex(0), recorder.added.back());
    // The UID is 0x0102 * 2^48, that is 258 * 281474976710656. The address, now 6, has no part in
    // it, so the UID survives re-enumeration although the handle does not.
    EXPECT_EQ(listedUids(), juce::StringArray("72620543991349248")); // 0x0102000000000000: bus 1, port 2

    EXPECT_EQ(list->getDeviceAtIndex(-1), nullptr);
    EXPECT_EQ(list->getDeviceAtIndex(1), nullptr);
}

TEST_F(LibusbScannerTest, ListenerRunningTheMessageLoopDoesNotNestRescans)
{
    start(true, never);

    // Runs the message loop inside its own callback. If a rescan could start there and report
    // another device, deviceAdded would be entered again before it returned and deepest would
    // reach 2.
    struct Pumping : UsbDevices::Listener
    {
        int depth = 0;
        int deepest = 0;
        void deviceAdded(UsbDevice*) override
        {
            ++depth;
            deepest = std::max(deepest, depth);
            zeltest::runMessageLoopFor(30); // as a modal box would
            --depth;
        }
        void deviceRemoved(UsbDevice*) override {}
    } pumping;
    list->addListener(&pumping);

    bus->plug(DeviceScript::make(1, {1}, 2), 1);
    bus->plug(DeviceScript::make(1, {2}, 3), 1);
    bus->plug(DeviceScript::make(1, {3}, 4), 1);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDeviceCount() == 3; }));
    zeltest::runMessageLoopFor(50);

    EXPECT_EQ(pumping.deepest, 1);
    EXPECT_EQ(recorder.added.size(), 3u);
    // The listener is a local of this test and the list lives until TearDown, so it has to be
    // taken off here.
    list->removeListener(&pumping);
}

namespace
{

/** An empty bus with hot-plug whose event wait keeps the scanner's thread from going on. */
class HoldingBus final : public LibusbBusBase
{
public:
    explicit HoldingBus(zeltest::ThreadHold& h) : hold(h) {}
    std::vector<std::unique_ptr<LibusbDeviceBase>> enumerate() override { return {}; }
    bool hasHotplug() override { return true; }
    bool startHotplug(std::function<void()>) override { return true; }
    void stopHotplug() override {}
    // Ignores the timeout, and interruptEvents() does nothing, so stopping the scanner cannot
    // bring the thread out of this call; only the hold can.
    void handleEvents(int) override { hold.holdHere(); }
    void interruptEvents() override {}

private:
    zeltest::ThreadHold& hold;
};

using LibusbScannerStop = zeltest::AssertionFreeTest;

} // namespace

// A thread killed by force would take the process down, or leave libusb's locks held.
TEST_F(LibusbScannerStop, WaitsForAnEventThreadThatCannotGoOn)
{
    zeltest::ThreadHold hold;
    LibusbScanner::Options options;
    options.eventWaitMs = 10;
    UsbDevices::createForTesting(
        std::make_unique<LibusbScanner>(std::make_unique<HoldingBus>(hold), options));
    // Without this, the list could be deleted before the thread reached the hold, and the test
    // would pass without a blocked thread.
    EXPECT_TRUE(hold.waitUntilHeld());

    // Has to come first, because deleteInstance() is expected to block until the hold lets the
    // thread go.
    hold.stopBegins();
    UsbDevices::deleteInstance();
    EXPECT_TRUE(hold.wasReleased());
    // JUCE logs these words when stopThread() runs out of time and kills the thread.
    EXPECT_FALSE(frameworkLog.mentions("killing thread by force"));
}

TEST(LibusbBus, TheListRunsOnTheMachinesBusUnlessTheSimulationIsAskedFor)
{
    // Passes on a machine without USB devices, or without USB at all.
    UsbDevices::deleteInstance();
    ::unsetenv(UsbDevices::simulatedDeviceVariable);

    auto* list = UsbDevices::getInstance();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<LibusbScanner*>(&list->getScanner()), nullptr);
    for (auto* device : list->getDevices())
        EXPECT_FALSE(device->getProductName().isEmpty());
    zeltest::runMessageLoopFor(50);
    UsbDevices::deleteInstance();
}

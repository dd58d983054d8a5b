/*
 * Exercises the process-wide device list through a simulated bus: a test attaches and detaches
 * products on the bus, then checks what listeners were told and what the list answers. The fixture
 * hands the bus to the list and keeps a plain pointer to it for driving it. The UsbDevicesInstance
 * tests create the list themselves and delete it again, because the environment variable and the
 * signal handler are tied to its creation and deletion. Some removals and the signal's effects
 * arrive through the message loop, so those tests run the loop before checking.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "UsbTestSupport.h"
#include "support/MessageLoop.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedUsbBus.h"

using namespace UacLib;

namespace
{

// Stores the call before running the optional hook, so a hook that removes the listener or
// detaches a device still leaves its call on record. Listeners that share one log also record the
// order among themselves, which their own vectors can't show.
struct RecordingListener : UsbDevices::Listener
{
    explicit RecordingListener(std::vector<std::pair<char, RecordingListener*>>* log_ = nullptr) : log(log_)
    {
    }

    void deviceAdded(UsbDevice* device) override
    {
        added.push_back(device);
        if (log != nullptr)
            log->push_back({'+', this});
        if (onAdded)
            onAdded(device);
    }

    void deviceRemoved(UsbDevice* device) override
    {
        removed.push_back(device);
        if (log != nullptr)
            log->push_back({'-', this});
        if (onRemoved)
            onRemoved(device);
    }

    std::vector<UsbDevice*> added, removed;
    std::function<void(UsbDevice*)> onAdded, onRemoved;
    // Not owned and may be null. It has to outlive the callbacks that write to it.
    std::vector<std::pair<char, RecordingListener*>>* log;
};

class UsbDevicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SimulatedUsbBus>();
        // Taken before the move, since owned is empty afterwards. The list owns the bus from then
        // on, so this pointer is valid only until deleteInstance().
        bus = owned.get();
        devices = UsbDevices::createForTesting(std::move(owned));
    }

    // A test's local listeners are already destroyed when this runs, so the test bodies take them
    // off the list first.
    void TearDown() override { UsbDevices::deleteInstance(); }

    SimulatedUsbBus* bus = nullptr;
    UsbDevices* devices = nullptr;
};

TEST_F(UsbDevicesTest, TheTestListIsTheInstance)
{
    EXPECT_EQ(UsbDevices::getInstance(), devices);
    EXPECT_EQ(&devices->getScanner(), bus);
}

TEST_F(UsbDevicesTest, ListenerRegistrationIgnoresNullAndDuplicates)
{
    RecordingListener listener;
    devices->addListener(nullptr);
    devices->addListener(&listener);
    // Added twice but removed once: if the duplicate were stored, one registration would survive
    // and the attach below would reach it.
    devices->addListener(&listener);
    devices->removeListener(&listener);

    bus->attach(SimulatedProduct::zel4);
    EXPECT_TRUE(listener.added.empty());
}

TEST_F(UsbDevicesTest, ListenersAreCalledLastFirstAndMayRemoveThemselves)
{
    std::vector<std::pair<char, RecordingListener*>> log;
    RecordingListener first(&log), second(&log), third(&log);
    // Removing itself from inside its own callback must not make the walk skip first, which is
    // still to be called.
    second.onAdded = [&](UsbDevice*)
    {
        devices->removeListener(&second);
    };
    devices->addListener(&first);
    devices->addListener(&second);
    devices->addListener(&third);

    bus->attach(SimulatedProduct::zel8);
    const std::vector<std::pair<char, RecordingListener*>> expected{
        {'+', &third}, {'+', &second}, {'+', &first}};
    EXPECT_EQ(log, expected);

    // Removing every listener during the walk ends it without running past the list.
    log.clear();
    // second left the list during the attach, so only first and third remain. third is called
    // first and removes both, which leaves nobody to call: the log holds a single entry.
    third.onRemoved = [&](UsbDevice*)
    {
        devices->removeListener(&first);
        devices->removeListener(&third);
    };
    bus->detachAll();
    const std::vector<std::pair<char, RecordingListener*>> afterRemoval{{'-', &third}};
    EXPECT_EQ(log, afterRemoval);
}

TEST_F(UsbDevicesTest, HotPlugListsTheHandleForExactlyTheReportedLifetime)
{
    RecordingListener listener;
    bool listedWhenAdded = false, listedWhenRemoved = false;
    listener.onAdded = [&](UsbDevice* d)
    {
        // Both hooks query the list from inside the callback: the handle is already listed when
        // its arrival is reported and still listed when its removal is.
        listedWhenAdded = devices->getDevices().contains(d);
    };
    listener.onRemoved = [&](UsbDevice* d)
    {
        listedWhenRemoved = devices->getDevices().contains(d);
        EXPECT_EQ(d->getPid(), SimulatedProducts::zel4ProductId); // still valid here
    };
    devices->addListener(&listener);

    auto* zel4 = bus->attach(SimulatedProduct::zel4);
    auto* zel16 = bus->attach(SimulatedProduct::zel16);
    // Has to be fatal, as added[0] is read below.
    ASSERT_EQ(listener.added.size(), 2u);
    EXPECT_TRUE(listedWhenAdded);
    EXPECT_EQ(listener.added[0], zel4->getDevice());
    EXPECT_NE(zel4->getUid(), zel16->getUid());

    EXPECT_EQ(devices->getDeviceCount(), 2);
    EXPECT_EQ(devices->getDeviceAtIndex(0), zel4->getDevice());
    EXPECT_EQ(devices->getDeviceAtIndex(1), zel16->getDevice());
    // An index outside the list gives null at either end rather than being clamped.
    EXPECT_EQ(devices->getDeviceAtIndex(2), nullptr);
    EXPECT_EQ(devices->getDeviceAtIndex(-1), nullptr);
    EXPECT_EQ(devices->getDeviceNames(), juce::StringArray({"ZEL 4", "ZEL 16"}));
    EXPECT_EQ(devices->getDevices(quorvelVendorId, SimulatedProducts::zel16ProductId),
              juce::Array<UsbDevice*>({zel16->getDevice()}));
    // Vendor and product must both match: here only the vendor does, and in the next check only
    // the product.
    EXPECT_TRUE(devices->getDevices(quorvelVendorId, 99).isEmpty());
    EXPECT_TRUE(devices->getDevices(0x1234, SimulatedProducts::zel4ProductId).isEmpty());
    EXPECT_EQ(devices->getDevices("ZEL 4"), juce::Array<UsbDevice*>({zel4->getDevice()}));
    // Names are compared whole, so a common prefix of both products finds nothing.
    EXPECT_TRUE(devices->getDevices("ZEL").isEmpty());

    // Fetched while the device is attached. After the detach the pointer is only compared, not
    // followed.
    auto* zel4Handle = zel4->getDevice();
    EXPECT_TRUE(bus->detach(zel4));
    ASSERT_EQ(listener.removed.size(), 1u);
    EXPECT_EQ(listener.removed[0], zel4Handle);
    EXPECT_TRUE(listedWhenRemoved);
    EXPECT_EQ(devices->getDeviceCount(), 1);
    EXPECT_FALSE(bus->detach(zel4)); // gone already

    devices->removeListener(&listener);
}

TEST_F(UsbDevicesTest, DetachingFromInsideTheRemovalReportIsSafe)
{
    RecordingListener listener;
    auto* device = bus->attach(SimulatedProduct::zel8);
    // The outer detach() is still under way when this runs. The nested call finds nothing left to
    // detach, so it returns false and the removal is reported once.
    listener.onRemoved = [&](UsbDevice*)
    {
        EXPECT_FALSE(bus->detach(device));
    };
    devices->addListener(&listener);

    EXPECT_TRUE(bus->detach(device));
    EXPECT_EQ(listener.removed.size(), 1u);
    EXPECT_EQ(bus->getNumAttached(), 0);
    devices->removeListener(&listener);
}

TEST_F(UsbDevicesTest, UnplugDuringARequestFailsItAndReportsTheRemovalAfterwards)
{
    RecordingListener listener;
    devices->addListener(&listener);
    auto* device = bus->attach(SimulatedProduct::zel4);
    auto* handle = device->getDevice();
    ASSERT_EQ(handle->open(), 0);

    // Built on the open handle. It is still in scope when the unplug happens, so its units are
    // used both during and after the loss of the device.
    UsbAudioDevice audio(handle);
    auto* state = audio.getExtensionUnitWithCode(0, 62);
    ASSERT_NE(state, nullptr);

    // Only arms the unplug; it takes effect inside the next request, which then fails with 2.
    device->unplugDuringNextRequest();
    int word = 0;
    EXPECT_EQ(state->sendGetCurRequest(6, 0, word), 2);
    EXPECT_TRUE(listener.removed.empty()); // not inside the request
    EXPECT_EQ(device->getTrace().back().outcome, SimulatedRequestRecord::Outcome::unplugged);
    EXPECT_EQ(state->sendGetCurRequest(6, 0, word), 2); // the device is gone

    // The removal is delivered by the message loop, so the code that issued the failed request has
    // returned before listeners hear of it.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !listener.removed.empty(); }));
    EXPECT_EQ(listener.removed[0], handle);
    EXPECT_EQ(devices->getDeviceCount(), 0);
    devices->removeListener(&listener);
}

TEST_F(UsbDevicesTest, HandlesLookedUpFromAnotherThreadDuringHotPlugAreUsable)
{
    // The firmware monitor's case: it looks its device up and uses the handle while the message
    // thread adds and removes other devices.
    auto* kept = bus->attach(SimulatedProduct::zel8);
    // Copied before the thread starts, so the monitor compares against plain values and doesn't
    // touch kept.
    const auto keptUid = kept->getUid();
    const auto keptConfigurations = kept->getNumConfigurationDescriptors();

    std::atomic<bool> running{true};
    // Tells the main loop that the monitor has ended, including when it gave up early.
    std::atomic<bool> stopped{false};
    std::atomic<int> lookUps{0};
    std::thread monitor(
        [&]
        {
            for (; running; ++lookUps)
            {
                const auto found =
                    UsbDevices::getInstance()->getDevices(quorvelVendorId, SimulatedProducts::zel8ProductId);
                // A fatal assertion would return from the lambda and skip stopped = true.
                // Recording the failure and breaking out still reaches it.
                if (found.size() != 1)
                {
                    ADD_FAILURE() << found.size() << " devices found";
                    break;
                }
                auto* handle = found.getFirst();
                EXPECT_EQ(handle->getVid(), quorvelVendorId);
                EXPECT_EQ(handle->getPid(), SimulatedProducts::zel8ProductId);
                EXPECT_EQ(handle->getProductName(), "ZEL 8");
                EXPECT_EQ(handle->getUid(), keptUid);
                EXPECT_EQ(handle->getNumConfigurationDescriptors(), keptConfigurations);
                // The kept device and at most one other, since each pass of the main loop detaches
                // what it attached.
                EXPECT_LE(UsbDevices::getInstance()->getDeviceNames().size(), 2);
            }
            stopped = true;
        });

    // Runs at least 200 plug cycles, then goes on until the monitor has done ten look-ups. If the
    // monitor breaks out on its first look-up, lookUps stays 0 and only stopped ends the loop.
    for (int i = 0; i < 200 || (lookUps < 10 && !stopped); ++i)
        bus->detach(bus->attach(SimulatedProduct::zel4));

    running = false;
    // Joined before the last checks, so nothing else uses the list, and because destroying a
    // joinable std::thread terminates the program.
    monitor.join();
    EXPECT_EQ(devices->getDeviceCount(), 1);
    EXPECT_EQ(devices->getDeviceAtIndex(0), kept->getDevice());
}

TEST(UsbDevicesInstance, EnvironmentSelectsTheSimulatedBus)
{
    // The variable is read when getInstance() creates the list, so an instance left from earlier
    // has to go before it is set.
    UsbDevices::deleteInstance();
    ::setenv(UsbDevices::simulatedDeviceVariable, "zel16, zel8,nonsense", 1);

    usbtest::LogCapture log;
    auto* devices = UsbDevices::getInstance();
    ::unsetenv(UsbDevices::simulatedDeviceVariable);

    ASSERT_NE(devices, nullptr);
    // The names are listed in the order of the variable. The blank before zel8 is ignored, and the
    // unknown entry is logged and skipped without affecting the others.
    EXPECT_EQ(devices->getDeviceNames(), juce::StringArray({"ZEL 16", "ZEL 8"}));
    EXPECT_TRUE(log.contains("Unknown simulated device: nonsense"));
    EXPECT_NE(dynamic_cast<SimulatedUsbBus*>(&devices->getScanner()), nullptr);

    UsbDevices::deleteInstance();
    // With the variable unset, a newly created list uses another scanner, so the cast gives null.
    EXPECT_EQ(dynamic_cast<SimulatedUsbBus*>(&UsbDevices::getInstance()->getScanner()), nullptr);
    UsbDevices::deleteInstance();
}

// A long run without hardware unplugs its interface from outside; a real bus leaves the signal alone.
TEST(UsbDevicesInstance, OnTheSimulatedBusSigusr1UnplugsTheInterfaceAndPlugsItInAgain)
{
    // Passing null as the new action makes sigaction() report the current handler without changing
    // it.
    const auto handlerOfSigusr1 = []
    {
        // The struct keyword is needed because a function has the same name. The empty braces zero
        // the variable.
        struct sigaction current
        {
        };
        ::sigaction(SIGUSR1, nullptr, &current);
        return current.sa_handler;
    };

    UsbDevices::deleteInstance();
    ::setenv(UsbDevices::simulatedDeviceVariable, "zel16,zel8", 1);
    auto* devices = UsbDevices::getInstance();
    ::unsetenv(UsbDevices::simulatedDeviceVariable);
    RecordingListener listener;
    devices->addListener(&listener);
    // Raised while its default action still stands, the signal would end the test run.
    ASSERT_NE(handlerOfSigusr1(), SIG_DFL);

    // The first signal takes both devices off and adds none; the second brings both back in their
    // old order. Each effect is awaited in the message loop.
    std::raise(SIGUSR1);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return devices->getDeviceCount() == 0; }));
    EXPECT_EQ(listener.removed.size(), 2u);
    EXPECT_TRUE(listener.added.empty());

    std::raise(SIGUSR1);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return devices->getDeviceCount() == 2; }));
    EXPECT_EQ(devices->getDeviceNames(), juce::StringArray({"ZEL 16", "ZEL 8"}));
    EXPECT_EQ(listener.added.size(), 2u);
    EXPECT_EQ(listener.removed.size(), 2u);

    devices->removeListener(&listener);
    UsbDevices::deleteInstance();
    // Deleting the list restores the default action, and a list created without the variable
    // leaves it in place.
    EXPECT_EQ(handlerOfSigusr1(), SIG_DFL);
    UsbDevices::getInstance();
    EXPECT_EQ(handlerOfSigusr1(), SIG_DFL);
    UsbDevices::deleteInstance();
}

TEST(UsbDevicesInstance, DevicesOnTheBusBeforeTheListAreListed)
{
    auto bus = std::make_unique<SimulatedUsbBus>();
    // Attached before the list exists, so no listener could report it: the list has to pick it up
    // from the bus when it is created.
    bus->attach(SimulatedProduct::zel16WithoutOpticalClocks);
    auto* devices = UsbDevices::createForTesting(std::move(bus));
    ASSERT_EQ(devices->getDeviceCount(), 1);
    // This variant carries the same product ID as the plain zel16.
    EXPECT_EQ(devices->getDeviceAtIndex(0)->getPid(), SimulatedProducts::zel16ProductId);
    UsbDevices::deleteInstance();
}

} // namespace

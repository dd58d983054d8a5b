// The firmware update window and its monitor thread, on the simulated bus with simulated DFU and
// an injected sleeper that stands in for the thread's waits.

#include <gtest/gtest.h>

#include <atomic>

#include "FirmwareUpdateDialogueTestSupport.h"
#include "dfu/FirmwareFiles.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/DfuTiming.h"
#include "support/MessageLoop.h"
#include "ui/dialogues/FirmwareUpdateDialogue.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"
#include "usb_device/platform/SimulatedDfuFunction.h"
#include "usb_device/platform/SimulatedUsbBus.h"

using namespace UacLib;
using namespace firmwaredialoguetest;

namespace
{

/** What the shell would hear, and when. */
struct ShellListener : FirmwareUpdateDialogue::Listener
{
    void firmwareUpdating() override
    {
        ++updating;
        threadRunningWhenUpdating = dialogue != nullptr && (*dialogue)->isThreadRunning();
        statusWhenUpdating = dialogue != nullptr ? statusOf(*(*dialogue)->getContentComponent()) : "";
    }

    void firmwareUpdateClosed() override
    {
        ++closed;
        if (deleteOnClose && dialogue != nullptr)
            dialogue->reset();
    }

    std::unique_ptr<FirmwareUpdateDialogue>* dialogue = nullptr;
    bool deleteOnClose = false;
    int updating = 0;
    int closed = 0;
    bool threadRunningWhenUpdating = true;
    juce::String statusWhenUpdating;
};

/** Runs the function on the message thread from the monitor thread and waits for it, giving up
    when the monitor thread is told to stop (the message thread may be in the destructor). */
void onMessageThread(std::function<void()> function)
{
    auto done = std::make_shared<juce::WaitableEvent>();
    juce::MessageManager::callAsync(
        [function, done]
        {
            function();
            done->signal();
        });
    while (!done->wait(5))
        if (juce::Thread::currentThreadShouldExit())
            return;
}

class FirmwareUpdateDialogueTest : public zeltest::AssertionFreeTest
{
protected:
    FirmwareUpdateDialogueTest()
    {
        auto owned = std::make_unique<SimulatedUsbBus>();
        bus = owned.get();
        UsbDevices::createForTesting(std::move(owned));
        function = SimulatedDfuFunction::create(*bus, SimulatedProduct::zel16);
        function->setReattachDelayMs(5);

        // Nominal one-second steps, each a millisecond long; only the silence test keeps the
        // default silence time-out.
        timing.silenceTimeoutMs = 100000000;
        timing.sleeper = [this](int milliseconds)
        {
            sleep(milliseconds);
        };
        timing.dfu = zeltest::dfuTiming();
        listener.dialogue = &dialogue;
    }

    ~FirmwareUpdateDialogueTest() override
    {
        gate.signal();
        dialogue.reset();
        FirmwareUpdateDialogue::setDefaultTimingForTesting(nullptr);
        UsbDevices::deleteInstance();
    }

    void sleep(int milliseconds)
    {
        lastWaitMs = milliseconds;
        const int n = ++waits;
        if (n == holdAtWait)
            while (!gate.wait(5) && !juce::Thread::currentThreadShouldExit())
            {
            }
        if (onWait)
            onWait(n);
        juce::Thread::getCurrentThread()->wait(1);
    }

    SimulatedDfuDeviceImpl* attach() { return function->attachDevice(); }

    void make(const juce::String& path, UsbDevice* device, bool revert = false,
              VyxTypes::GUI_STYLE style = VyxTypes::GUI_STYLE_ZEL)
    {
        auto* definition = ProductDictionary::getInstance()->getProductDefinition(device);
        ASSERT_NE(definition, nullptr);
        FirmwareUpdateDialogue::setDefaultTimingForTesting(&timing);
        dialogue = std::make_unique<FirmwareUpdateDialogue>(path, device, style, revert,
                                                            definition->requiresIdentifiedUpdateImage());
        dialogue->addListener(&listener);
        dialogue->onFinished = [this]
        {
            ++finished;
        };
        // As the shell shows it.
        dialogue->addToDesktop();
        dialogue->setVisible(true);
    }

    juce::File ownFile(const dfutest::Bytes& image)
    {
        return dfutest::writeTemporary(
            dfutest::firmwareFile({image}, 0x3E5B, SimulatedProducts::zel16ProductId));
    }

    juce::Component& panel() { return *dialogue->getContentComponent(); }

    bool runUntilFinished()
    {
        return zeltest::runMessageLoopUntil([this] { return finished > 0; }, 60000);
    }

    /** Holds the monitor thread inside its n-th wait until the gate opens. */
    void holdAt(int n) { holdAtWait = n; }
    bool runUntilHeld()
    {
        return zeltest::runMessageLoopUntil([this] { return waits.load() >= holdAtWait; }, 30000);
    }

    zeltest::ScopedZelLookAndFeel zel; // a device is connected when the shell offers the update
    SimulatedUsbBus* bus = nullptr;
    std::shared_ptr<SimulatedDfuFunction> function;
    FirmwareUpdateDialogue::Timing timing;
    std::atomic<int> waits{0};
    std::atomic<int> lastWaitMs{0};
    int holdAtWait = -1;
    juce::WaitableEvent gate{true};
    std::function<void(int)> onWait;
    ShellListener listener;
    int finished = 0;
    std::unique_ptr<FirmwareUpdateDialogue> dialogue;
};

} // namespace

TEST_F(FirmwareUpdateDialogueTest, OnlyTheZel16AsksForItsOwnMarkedFile)
{
    const auto image = dfutest::pattern(100, 3);
    const auto own = dfutest::firmwareFile({image}, 0x3E5B, SimulatedProducts::zel16ProductId);
    const auto otherVendor = dfutest::firmwareFile({image}, 0x1234, SimulatedProducts::zel16ProductId);
    const auto otherProduct = dfutest::firmwareFile({image}, 0x3E5B, SimulatedProducts::zel8ProductId);
    const auto missing =
        dfutest::writeTemporary(image).getSiblingFile("no-such-firmware.img").getFullPathName();

    struct Case
    {
        SimulatedProduct product;
        juce::String path;
        bool supported;
    };
    const Case cases[] = {
        {SimulatedProduct::zel16, dfutest::writeTemporary(own).getFullPathName(), true},
        {SimulatedProduct::zel16, dfutest::writeTemporary(image).getFullPathName(), false},
        {SimulatedProduct::zel16, dfutest::writeTemporary(otherVendor).getFullPathName(), false},
        {SimulatedProduct::zel16, dfutest::writeTemporary(otherProduct).getFullPathName(), false},
        {SimulatedProduct::zel16, missing, false},
        {SimulatedProduct::zel16, "", false},
        {SimulatedProduct::zel4, missing, true},
        {SimulatedProduct::zel4, dfutest::writeTemporary(otherVendor).getFullPathName(), true},
        {SimulatedProduct::zel8, missing, true},
        {SimulatedProduct::zel8, "relative/or/nothing.img", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(SimulatedProducts::getName(c.product) + " " + c.path);
        auto product = SimulatedDfuFunction::create(*bus, c.product);
        auto* device = product->attachDevice();
        make(c.path, device->getDevice());
        EXPECT_EQ(dialogue->isFirmwareFileSupported(), c.supported);
        dialogue.reset();
        bus->detach(device);
    }
}

TEST_F(FirmwareUpdateDialogueTest, TheWindowIsBuiltUnshownAsAFixedTitledWindowWithoutCloseButton)
{
    for (const auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
    {
        SCOPED_TRACE(style);
        FirmwareUpdateDialogue::setDefaultTimingForTesting(&timing);
        FirmwareUpdateDialogue built("", attach()->getDevice(), style, false, true);
        EXPECT_FALSE(built.isVisible());
        EXPECT_FALSE(built.isOnDesktop());
        EXPECT_EQ(built.getName(), "Update Firmware");
        EXPECT_EQ(built.getWidth(), 400);
        EXPECT_EQ(built.getHeight(), 300);
        EXPECT_EQ(built.getBounds().getCentre(),
                  juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentre());
        EXPECT_FALSE(built.isResizable());
        EXPECT_TRUE(built.isUsingNativeTitleBar());
        EXPECT_EQ(built.getBackgroundColour(), juce::Colour(0xff5b5b5b));
        EXPECT_EQ(built.getContentComponent()->getBounds(), juce::Rectangle<int>(0, 0, 400, 300));
        EXPECT_EQ(dynamic_cast<FirmwareUpdateDialogueComponent*>(built.getContentComponent()) != nullptr,
                  style == VyxTypes::GUI_STYLE_CLASSIC);
        EXPECT_EQ(built.getPanel(), dynamic_cast<FirmwareUpdateInterface*>(built.getContentComponent()));
        EXPECT_FALSE(isTicking(*barOf(*built.getContentComponent())));
        EXPECT_EQ(built.getState(), FirmwareUpdateDialogue::notStarted);
        EXPECT_EQ(built.getProgress(), 0.0);

        built.addToDesktop();
        built.setVisible(true);
        const int flags = built.getPeer()->getStyleFlags();
        EXPECT_NE(flags & juce::ComponentPeer::windowHasTitleBar, 0);
        EXPECT_EQ(flags & juce::ComponentPeer::windowHasCloseButton, 0);
        EXPECT_EQ(flags & juce::ComponentPeer::windowIsResizable, 0);
        // Shown, the bar still waits to be told: nothing polls it.
        EXPECT_FALSE(isTicking(*barOf(*built.getContentComponent())));
        bus->detachAll();
    }
}

TEST_F(FirmwareUpdateDialogueTest, BeforeTheUpdateCancelOrTheDeviceLeavingClosesWithoutUpdating)
{
    for (const bool byDeviceLeaving : {false, true})
    {
        SCOPED_TRACE(byDeviceLeaving ? "device left" : "cancel");
        auto* device = attach();
        make(ownFile(dfutest::pattern(64, 1)).getFullPathName(), device->getDevice());
        listener = {};
        listener.dialogue = &dialogue;
        listener.deleteOnClose = true;

        if (byDeviceLeaving)
        {
            dialogue->deviceRemoved(nullptr); // not ours: ignored
            EXPECT_EQ(listener.closed, 0);
            dialogue->deviceRemoved(device->getDevice());
        }
        else
        {
            cancelButtonOf(panel())->triggerClick();
            ASSERT_TRUE(zeltest::deliverPostedMessages());
        }

        EXPECT_EQ(listener.closed, 1);
        EXPECT_EQ(listener.updating, 0);
        EXPECT_EQ(dialogue, nullptr); // the listener deleted it during the call
        EXPECT_EQ(waits.load(), 0);
        bus->detachAll();
    }
}

TEST_F(FirmwareUpdateDialogueTest, UpdateTellsTheShellBeforeTheThreadStartsThenShowsInitialising)
{
    holdAt(1);
    make(ownFile(dfutest::pattern(64, 1)).getFullPathName(), attach()->getDevice());

    updateButtonOf(panel())->triggerClick();
    ASSERT_TRUE(zeltest::deliverPostedMessages());

    EXPECT_EQ(listener.updating, 1);
    EXPECT_FALSE(listener.threadRunningWhenUpdating);
    EXPECT_EQ(listener.statusWhenUpdating, "Update Status: Not Started");
    EXPECT_EQ(statusOf(panel()), "Update Status: Initialising");
    EXPECT_EQ(readBar(panel()).text, "INITIALISING");
    ASSERT_TRUE(runUntilHeld());
    EXPECT_TRUE(dialogue->isThreadRunning());
    EXPECT_EQ(lastWaitMs.load(), 1000);

    // A second press while the thread runs starts nothing more.
    dialogue->updateButtonPressed();
    EXPECT_EQ(listener.updating, 1);
}

TEST_F(FirmwareUpdateDialogueTest, WhileTheThreadRunsBeforeItsEndNothingClosesTheWindow)
{
    struct Case
    {
        bool revert;
        int holdAt;
        FirmwareUpdateDialogue::State state;
    };
    // The revert waits on its job first. The update is held in its second wait, before its first
    // look-up: once it has found the device, its job runs beside the reports given below and its
    // own reach the panel whenever the message loop runs.
    for (const auto c :
         {Case{true, 1, FirmwareUpdateDialogue::reverting}, Case{false, 2, FirmwareUpdateDialogue::updating}})
    {
        SCOPED_TRACE(c.state);
        waits = 0;
        gate.reset();
        holdAt(c.holdAt);
        // The revert takes the device off the bus and back: only its handle is kept.
        auto* device = attach()->getDevice();
        make(ownFile(dfutest::pattern(64, 1)).getFullPathName(), device, c.revert);
        dialogue->updateButtonPressed();
        ASSERT_TRUE(runUntilHeld());
        EXPECT_EQ(dialogue->getState(), c.state);
        EXPECT_FALSE(frameworkLog.contains("Programming...")) << "a job runs beside the reports given here";

        dialogue->cancelButtonPressed();
        okButtonOf(panel())->triggerClick(); // OK reports as Cancel does
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        dialogue->deviceRemoved(device); // only forgotten from now on
        EXPECT_EQ(listener.closed, 0);
        EXPECT_TRUE(dialogue->isVisible());

        if (c.state == FirmwareUpdateDialogue::updating)
        {
            // A failed job shows OK at once, which still closes nothing until the thread ends.
            dialogue->usbDfuProgressUpdate(nullptr, 1, 0);
            EXPECT_EQ(readBar(panel()).text, "INITIALISING");
            dialogue->usbDfuProgressUpdate(nullptr, 1, 4);
            EXPECT_EQ(readBar(panel()).text, "");
            EXPECT_EQ(dialogue->getProgress(), 0.25);
            dialogue->usbDfuStatusUpdate(nullptr, UsbDfu::failed);
            EXPECT_EQ(statusOf(panel()), "Update Status: Failed");
            EXPECT_TRUE(okButtonOf(panel())->isVisible());
            okButtonOf(panel())->triggerClick();
            ASSERT_TRUE(zeltest::deliverPostedMessages());
            EXPECT_EQ(listener.closed, 0);
        }

        // Stopped in its wait by the destructor.
        dialogue.reset();
        bus->detachAll();
    }
}

// The panel shows OK as soon as the job reports its end; the monitor thread sees that end only at
// its next look. A press on OK in between is not lost: the window closes once the thread has seen it.
TEST_F(FirmwareUpdateDialogueTest, OkPressedBeforeTheThreadHasSeenTheEndClosesTheWindowOnceItHas)
{
    struct Case
    {
        const char* name;
        int errorStatusAfterImage;
        FirmwareUpdateDialogue::State end;
    };
    for (const auto c : {Case{"complete", -1, FirmwareUpdateDialogue::completed},
                         Case{"failed", 0, FirmwareUpdateDialogue::failed}})
    {
        SCOPED_TRACE(c.name);
        finished = 0;
        listener = {};
        listener.dialogue = &dialogue;
        auto faults = SimulatedDfuFunction::Faults{};
        faults.errorStatusAfterImage = c.errorStatusAfterImage;
        function->setFaults(faults);
        // Once the job has taken the device into DFU mode, the thread is held in its wait while
        // the job runs on to its end.
        gate.reset();
        const int entered = function->getEnterCount();
        onWait = [this, entered](int)
        {
            if (function->getEnterCount() > entered)
                while (!gate.wait(5) && !juce::Thread::currentThreadShouldExit())
                {
                }
        };

        make(ownFile(dfutest::pattern(1000, 42)).getFullPathName(), attach()->getDevice());
        dialogue->updateButtonPressed();
        auto* ok = okButtonOf(panel());
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(zeltest::runMessageLoopUntil([ok] { return ok->isVisible(); }, 60000));
        EXPECT_EQ(dialogue->getState(), FirmwareUpdateDialogue::updating);

        ok->triggerClick();
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(listener.closed, 0) << "nothing closes before the thread has seen the end";
        EXPECT_TRUE(dialogue->isVisible());

        gate.signal();
        ASSERT_TRUE(runUntilFinished());
        EXPECT_EQ(dialogue->getState(), c.end);
        EXPECT_EQ(listener.closed, 1);
        EXPECT_FALSE(dialogue->isVisible());

        dialogue.reset();
        onWait = nullptr;
        bus->detachAll();
    }
}

TEST_F(FirmwareUpdateDialogueTest, ADeviceListedOnlyAtTheTenthLookUpIsUpdated)
{
    const auto image = dfutest::pattern(300, 9);
    auto* original = attach();
    auto* originalHandle = original->getDevice();
    make(ownFile(image).getFullPathName(), originalHandle);

    // The first wait comes before any look-up, the (n+1)-th before look-up n.
    std::atomic<int> listedAtLookUp{-1};
    onWait = [&](int wait)
    {
        if (wait == 1)
            onMessageThread(
                [&]
                {
                    bus->detach(original);
                    dialogue->deviceRemoved(originalHandle);
                });
        if (wait == 11)
            onMessageThread([&] { function->attachDevice(); });
        if (wait >= 2 && wait <= 11 && listedAtLookUp < 0 &&
            !UsbDevices::getInstance()->getDevices(0x3E5B, SimulatedProducts::zel16ProductId).isEmpty())
            listedAtLookUp = wait - 1;
    };

    dialogue->updateButtonPressed();
    ASSERT_TRUE(runUntilFinished());
    EXPECT_EQ(listedAtLookUp.load(), 10);
    EXPECT_EQ(dialogue->getState(), FirmwareUpdateDialogue::completed);
    EXPECT_TRUE(frameworkLog.contains("Programming..."));
    EXPECT_EQ(function->getImage(0), image);
    EXPECT_EQ(listener.closed, 0);
}

TEST_F(FirmwareUpdateDialogueTest, FailuresTheJobDidNotReportEndFailedOnThePanel)
{
    struct Case
    {
        const char* name;
        const char* logLine;
    };
    for (const auto c : {Case{"device never found", "Could not find device."},
                         Case{"file missing", "Could not load firmware file."},
                         Case{"job never ends", "Firmware update failed"}})
    {
        SCOPED_TRACE(c.name);
        const juce::String name(c.name);
        waits = 0;
        finished = 0;
        onWait = nullptr;
        listener = {};
        listener.dialogue = &dialogue;
        listener.deleteOnClose = true;
        timing.silenceTimeoutMs = 100000000;
        timing.dfu = zeltest::dfuTiming();
        function->setFaults({});
        zeltest::LogCapture log;

        auto* device = attach();
        juce::String path = ownFile(dfutest::pattern(64, 1)).getFullPathName();
        if (name == "file missing")
        {
            // A product that takes any path; the file fails when the thread loads it.
            auto zel4 = SimulatedDfuFunction::create(*bus, SimulatedProduct::zel4);
            bus->detach(device);
            device = zel4->attachDevice();
            path = ownFile({1}).getSiblingFile("gone.img").getFullPathName();
        }
        if (name == "device never found")
            onWait = [&](int wait)
            {
                if (wait == 1)
                    onMessageThread([&] { bus->detach(device); });
            };
        if (name == "job never ends")
        {
            // The device leaves for DFU mode and never returns; the job would wait far beyond the
            // test for it, silent all the while.
            auto faults = SimulatedDfuFunction::Faults{};
            faults.noReattach = true;
            function->setFaults(faults);
            timing.silenceTimeoutMs = FirmwareUpdateDialogue::Timing{}.silenceTimeoutMs;
            timing.dfu.reattachWaitMs = 3600 * 1000;
            // The silence counts from the job's last report; on a loaded machine its thread may
            // not have sent the device off before the nominal minute of millisecond waits ran out.
            // The first two waits come before the job starts (as the update begins, and before
            // the device is looked up), so only the later ones wait for it.
            onWait = [this](int wait)
            {
                const auto deadline = juce::Time::getMillisecondCounter() + 30000;
                while (wait > 2 && function->getEnterCount() == 0 &&
                       juce::Time::getMillisecondCounter() < deadline &&
                       !juce::Thread::currentThreadShouldExit())
                    juce::Thread::sleep(1);
            };
        }

        make(path, device->getDevice());
        dialogue->updateButtonPressed();
        ASSERT_TRUE(runUntilFinished());

        EXPECT_EQ(dialogue->getState(), FirmwareUpdateDialogue::failed);
        EXPECT_EQ(log.count(c.logLine), 1) << log.getLines().joinIntoString("\n");
        EXPECT_EQ(statusOf(panel()), "Update Status: Failed");
        EXPECT_EQ(readBar(panel()).text, "FAILED");
        EXPECT_TRUE(okButtonOf(panel())->isVisible());
        EXPECT_FALSE(updateButtonOf(panel())->isVisible());
        if (name == "device never found")
            EXPECT_EQ(waits.load(), 11);
        if (name == "job never ends")
        {
            EXPECT_EQ(function->getEnterCount(), 1);
            // Sixty silent one-second waits after the last report, give or take the ones before it.
            EXPECT_GE(waits.load(), 60);
        }
        EXPECT_EQ(finished, 1);

        // The end is recorded: OK closes now, and the shell deletes the dialogue.
        okButtonOf(panel())->triggerClick();
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(listener.closed, 1);
        EXPECT_EQ(dialogue, nullptr);
        bus->detachAll();
    }
}

TEST_F(FirmwareUpdateDialogueTest, ACompleteUpdateWritesTheImageAndOffersOkWhereUpdateWas)
{
    const auto image = dfutest::pattern(1000, 42);
    make(ownFile(image).getFullPathName(), attach()->getDevice());
    const auto updateBounds = updateButtonOf(panel())->getBounds();
    listener.deleteOnClose = true;

    dialogue->updateButtonPressed();
    ASSERT_TRUE(runUntilFinished());

    EXPECT_EQ(dialogue->getState(), FirmwareUpdateDialogue::completed);
    EXPECT_EQ(dialogue->getProgress(), 1.0);
    EXPECT_EQ(function->getImage(0), image);
    EXPECT_TRUE(function->isImageComplete(0));
    EXPECT_EQ(statusOf(panel()), "Update Status: Completed");
    const auto bar = readBar(panel());
    EXPECT_EQ(bar.text, "COMPLETE");
    EXPECT_EQ(bar.value, 1.0);
    EXPECT_TRUE(okButtonOf(panel())->isVisible());
    EXPECT_EQ(okButtonOf(panel())->getBounds(), updateBounds);
    EXPECT_FALSE(updateButtonOf(panel())->isVisible());
    EXPECT_FALSE(cancelButtonOf(panel())->isEnabled());
    EXPECT_TRUE(frameworkLog.contains("Programming..."));

    // Update, hidden now, would close as OK does; the update never runs twice.
    dialogue->updateButtonPressed();
    EXPECT_EQ(listener.closed, 1);
    EXPECT_EQ(listener.updating, 1);
    EXPECT_EQ(dialogue, nullptr);
}

TEST_F(FirmwareUpdateDialogueTest, TheDestructorEndsALongWaitAtOnce)
{
    // Real waits of a day each: only the destructor's notice can end them.
    timing.sleeper = nullptr;
    timing.stepMs = 24 * 3600 * 1000;
    make(ownFile(dfutest::pattern(64, 1)).getFullPathName(), attach()->getDevice());
    dialogue->updateButtonPressed();
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [this] { return dialogue->getState() == FirmwareUpdateDialogue::updating; }));

    dialogue.reset();
    EXPECT_EQ(finished, 0);
}

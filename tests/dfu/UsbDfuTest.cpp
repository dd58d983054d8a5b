/*
 * Runs whole firmware updates and factory reverts against a simulated USB bus, then checks what
 * the listeners heard, which requests reached the device and what is on the bus afterwards. A
 * UsbDfu job works in the background and reports on the message thread, so a test has to keep the
 * message loop running until isProcessRunning() turns false. Device objects come and go as the
 * device switches mode, while the simulated function behind them stays, which is why images,
 * counters and the request trace are read from it. A job has to be destroyed before the list and
 * the bus that its device lives on.
 */
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "FirmwareFiles.h"
#include "support/DfuTiming.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/UsbDfu.h"
#include "usb_device/UsbDfuOperations.h"
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"
#include "usb_device/platform/SimulatedDfuFunction.h"
#include "usb_device/platform/SimulatedUsbBus.h"

using namespace UacLib;
using namespace dfutest;

namespace
{

using Ops = UsbDfuOperations;

/** What the listeners heard, and whether they heard it on the message thread. */
struct Recorder : UsbDfu::Listener
{
    // Kept as numbers so that a whole run compares with a literal list, in which 5 is complete and
    // 6 is failed.
    std::vector<int> statuses;
    // Bytes done so far, paired with the size of all images together.
    std::vector<std::pair<unsigned, unsigned>> progress;
    // Sticky: a single report on another thread leaves it true for the rest of the run.
    bool offMessageThread = false;
    // Called after the report is recorded but still inside the callback, which lets a test disturb
    // the bus in mid-transfer.
    std::function<void(unsigned)> onProgress;

    void usbDfuProgressUpdate(UsbDfu*, unsigned done, unsigned total) override
    {
        offMessageThread |= !juce::MessageManager::getInstance()->isThisTheMessageThread();
        progress.emplace_back(done, total);
        if (onProgress)
            onProgress(done);
    }

    void usbDfuStatusUpdate(UsbDfu*, UsbDfu::Status status) override
    {
        offMessageThread |= !juce::MessageManager::getInstance()->isThisTheMessageThread();
        statuses.push_back(status);
    }
};

/** One DFU-mode request as (bRequest, wValue, wLength), the shape the expectations use. */
using Step = std::tuple<int, int, int>;

std::vector<Step> stepsOf(const std::vector<SimulatedRequestRecord>& trace)
{
    std::vector<Step> steps;
    for (const auto& r : trace)
        steps.emplace_back(r.bRequest, r.wValue, r.wLength);
    return steps;
}

/** Whether lines of the log hold the texts in this order; one line may hold several in a row. */
testing::AssertionResult mentionsInOrder(const zeltest::LogCapture& log,
                                         const std::vector<const char*>& texts)
{
    const auto lines = log.getLines();
    // The position carries over from one text to the next and stays on the line that matched, so a
    // text found only on an earlier line counts as missing.
    int line = 0;
    for (const auto* text : texts)
    {
        while (line < lines.size() && !lines[line].contains(text))
            ++line;
        if (line == lines.size())
            return testing::AssertionFailure() << "missing or out of order: " << text << "\n"
                                               << lines.joinIntoString("\n");
    }
    return testing::AssertionSuccess();
}

/** The requests one image costs: select, status, then each block with its status, then the end block. */
void appendImage(std::vector<Step>& steps, int index, size_t size)
{
    steps.emplace_back(Ops::selectImageRequest, index, 0);
    steps.emplace_back(Ops::dfuGetStatus, 0, 6);
    // Block numbers start again at 0 for each image. 200 bytes give blocks 0 to 3 with 64, 64, 64
    // and 8 bytes, while 128 bytes give two full blocks and no short one.
    int block = 0;
    for (size_t sent = 0; sent < size; sent += 64, ++block)
    {
        steps.emplace_back(Ops::dfuDownload, block, static_cast<int>(std::min<size_t>(64, size - sent)));
        steps.emplace_back(Ops::dfuGetStatus, 0, 6);
    }
    // The empty block that ends an image is numbered 0 and does not continue the count.
    steps.emplace_back(Ops::dfuDownload, 0, 0);
    steps.emplace_back(Ops::dfuGetStatus, 0, 6);
}

// Gives each test a bus and one simulated zel16 that is not plugged in yet. A test calls attach()
// to plug it in, makeDfu() to get a job with a loaded file, and runToEnd() once the job is
// started.
class UsbDfuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<SimulatedUsbBus>();
        // Taken before ownership moves to the list, and valid until deleteInstance().
        bus = owned.get();
        list = UsbDevices::createForTesting(std::move(owned));
        function = SimulatedDfuFunction::create(*bus, SimulatedProduct::zel16);
        // Short, so that a device that leaves to switch mode or reboot is soon back.
        function->setReattachDelayMs(5);
    }

    // The looping tests call this themselves and the framework calls it once more, so it has to
    // bear being repeated. The entries in files stay, and deleting a file that is already gone
    // does no harm.
    void TearDown() override
    {
        for (auto& file : files)
            file.deleteFile();
        UsbDevices::deleteInstance();
    }

    // The device object is destroyed when it is detached, so a test must not use this pointer
    // after a mode switch or a reboot.
    UsbDevice* attach(SimulatedDfuFunction::Mode mode = SimulatedDfuFunction::Mode::runTime)
    {
        return function->attachDevice(mode)->getDevice();
    }

    // The recorder is a fixture member and so outlives the job that reports to it. The file stays
    // on disk until TearDown(). A failed load is noted with EXPECT, as ASSERT does not compile in
    // a function that returns a value.
    std::unique_ptr<UsbDfu> makeDfu(UsbDevice* device, const Bytes& file)
    {
        auto dfu = std::make_unique<UsbDfu>(device);
        dfu->setTiming(zeltest::dfuTiming());
        dfu->addListener(&recorder);
        files.push_back(writeTemporary(file));
        EXPECT_EQ(dfu->loadFirmwareImageFromFile(files.back(), false), 0);
        return dfu;
    }

    // Runs the message loop instead of blocking, because reports are delivered there and the job
    // waits for its progress report to be taken.
    bool runToEnd(UsbDfu& dfu)
    {
        return zeltest::runMessageLoopUntil([&] { return !dfu.isProcessRunning(); });
    }

    /** Every listed handle is a device on the bus and the other way round. */
    void expectListMatchesBus()
    {
        zeltest::runMessageLoopFor(50); // let a pending unplug or re-attach land
        // The counts have to agree first, as the loop uses the indexes of the bus on the list. A
        // failure here leaves this helper only, and the calling test goes on.
        ASSERT_EQ(list->getDeviceCount(), bus->getNumAttached());
        for (int i = 0; i < bus->getNumAttached(); ++i)
            EXPECT_EQ(list->getDeviceAtIndex(i), bus->getAttached(i)->getDevice());
    }

    uint16_t vid() const { return 0x3E5B; }
    // Asked of the simulator, where header() has a default of 10, so that a test file names the
    // device that is really attached.
    uint16_t pid() const { return SimulatedProducts::zel16ProductId; }

    SimulatedUsbBus* bus = nullptr;
    UsbDevices* list = nullptr;
    std::shared_ptr<SimulatedDfuFunction> function;
    Recorder recorder;
    std::vector<juce::File> files;
};

} // namespace

TEST_F(UsbDfuTest, TwoImageFileArrivesByteForByteAndTheDeviceComesBackWithItsNewRelease)
{
    const auto first = pattern(200, 11);
    const auto second = pattern(100, 77);
    // The device takes on this release when it reboots, so finding it at the end shows that the
    // restart took place.
    function->setReleaseAfterReboot(0x0123);
    auto dfu = makeDfu(attach(), firmwareFile({first, second}, vid(), pid()));

    // Preset to a different value, so that initial can only come from getStatus().
    UsbDfu::Status status = UsbDfu::failed;
    dfu->getStatus(status);
    EXPECT_EQ(status, UsbDfu::initial);

    ASSERT_EQ(dfu->startDownload(), 0);
    ASSERT_TRUE(runToEnd(*dfu));

    // The full run of a device that had to be switched to DFU mode first; the 2 is missing when it
    // is already there.
    EXPECT_EQ(recorder.statuses, (std::vector<int>{2, 3, 4, 5}));
    dfu->getStatus(status);
    EXPECT_EQ(status, UsbDfu::complete);
    EXPECT_FALSE(recorder.offMessageThread);

    // Progress runs on across both images to 100%.
    const std::vector<std::pair<unsigned, unsigned>> progress{{64, 300},  {128, 300}, {192, 300},
                                                              {200, 300}, {264, 300}, {300, 300}};
    EXPECT_EQ(recorder.progress, progress);

    EXPECT_EQ(function->getImage(0), first);
    EXPECT_EQ(function->getImage(1), second);
    EXPECT_TRUE(function->isImageComplete(0));
    EXPECT_TRUE(function->isImageComplete(1));

    // The switch comes first, then 12 requests for the 200 bytes, 8 for the 100 bytes, and the
    // reboot.
    std::vector<Step> expected{{Ops::enterDfuModeRequest, 0, 0}};
    appendImage(expected, 0, first.size());
    appendImage(expected, 1, second.size());
    expected.emplace_back(Ops::rebootRequest, 0, 0);
    EXPECT_EQ(stepsOf(function->getTrace()), expected);

    // The job ends without waiting for the device to return from its reboot, so the test has to
    // wait for it here.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDevices(vid(), pid()).size() == 1; }));
    EXPECT_EQ(list->getDevices(vid(), pid()).getFirst()->getDeviceReleaseNumber(), 0x0123);
    EXPECT_EQ(list->getDevices(vid(), pid()).getFirst()->getNumConfigurationDescriptors(), 2);
    expectListMatchesBus();
}

TEST_F(UsbDfuTest, ImagesAreCutInto64ByteBlocksWithAnEndBlock)
{
    struct Case
    {
        size_t size;
        std::vector<unsigned> progress;
    };
    // One short block, an exact multiple of 64, and a short block after three full ones.
    const Case cases[] = {{10, {10}}, {128, {64, 128}}, {200, {64, 128, 192, 200}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        // Each size gets a new bus, list and function. The recorder belongs to the fixture and
        // would otherwise still hold the previous pass.
        SetUp();
        recorder = {};
        // A file without the marker is one image.
        const auto image = pattern(c.size, 5);
        auto dfu = makeDfu(attach(), image);
        ASSERT_EQ(dfu->startDownload(), 0);
        ASSERT_TRUE(runToEnd(*dfu));

        std::vector<unsigned> done;
        for (auto& p : recorder.progress)
            done.push_back(p.first);
        EXPECT_EQ(done, c.progress);
        EXPECT_EQ(function->getImage(0), image);

        std::vector<std::pair<int, int>> blocks;
        for (auto& b : function->getBlocks(0))
            blocks.emplace_back(b.number, static_cast<int>(b.data.size()));
        std::vector<std::pair<int, int>> expected;
        // For 200 bytes this gives (0, 64), (1, 64), (2, 64) and (3, 8); the end block then
        // follows as (0, 0).
        for (size_t sent = 0, n = 0; sent < c.size; sent += 64, ++n)
            expected.emplace_back(static_cast<int>(n), static_cast<int>(std::min<size_t>(64, c.size - sent)));
        expected.emplace_back(0, 0);
        EXPECT_EQ(blocks, expected);
        EXPECT_EQ(recorder.statuses.back(), UsbDfu::complete);

        // The job has to go before TearDown() deletes the list and the bus its device belongs to.
        dfu.reset();
        TearDown();
    }
}

// An image count of zero is a valid file: nothing is selected or sent, yet the device is switched,
// rebooted and reported as complete.
TEST_F(UsbDfuTest, HeaderWithoutImagesStillRebootsAndCompletes)
{
    auto dfu = makeDfu(attach(), header(16, 0, 8));
    ASSERT_EQ(dfu->startDownload(), 0);
    ASSERT_TRUE(runToEnd(*dfu));

    EXPECT_EQ(recorder.statuses, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(stepsOf(function->getTrace()),
              (std::vector<Step>{{Ops::enterDfuModeRequest, 0, 0}, {Ops::rebootRequest, 0, 0}}));
}

TEST_F(UsbDfuTest, DeviceAlreadyIdleInDfuModeIsWrittenWithoutSwitching)
{
    const auto image = pattern(70, 3);
    // Plugged in already in DFU mode, so the job must send no enter request and goes straight to
    // writing 70 bytes, one full block and one of 6.
    auto* device = attach(SimulatedDfuFunction::Mode::dfu);
    EXPECT_TRUE(UsbDfu::isDeviceInDfuMode(device));
    auto dfu = makeDfu(device, firmwareFile({image}, vid(), pid()));

    ASSERT_EQ(dfu->startDownload(), 0);
    ASSERT_TRUE(runToEnd(*dfu));

    EXPECT_EQ(recorder.statuses, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(function->getEnterCount(), 0);
    EXPECT_EQ(function->getImage(0), image);
}

TEST_F(UsbDfuTest, ADeviceDueBackAfterItsRebootGoesWithItsBusAndHoldsNothing)
{
    // A minute keeps the re-attach pending until the test is over.
    function->setReattachDelayMs(60000);
    auto dfu = makeDfu(attach(SimulatedDfuFunction::Mode::dfu), firmwareFile({pattern(70, 3)}, vid(), pid()));
    ASSERT_EQ(dfu->startDownload(), 0);
    ASSERT_TRUE(runToEnd(*dfu));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return bus->getNumAttached() == 0; }));
    dfu.reset();

    // The bus goes while the rebooted device is still on its way back: nothing may keep the
    // device's firmware side alive, or stay queued to plug it in.
    std::weak_ptr<SimulatedDfuFunction> firmwareSide = function;
    // Gives up the fixture's own reference, so that one still held by the bus or by a queued
    // re-attach would keep the pointer from expiring.
    function.reset();
    UsbDevices::deleteInstance();
    EXPECT_TRUE(firmwareSide.expired());
}

TEST_F(UsbDfuTest, RevertSwitchesRevertsAndReboots)
{
    // Two different releases tell a revert from a mere reboot: the device has to come back with
    // 0x0100 and not with 0x0300.
    function->setFactoryReleaseNumber(0x0100);
    function->setReleaseAfterReboot(0x0300);
    auto* device = attach();
    EXPECT_FALSE(UsbDfu::isDeviceInDfuMode(device));

    // No file is loaded, as a revert starts without one.
    UsbDfu dfu(device);
    dfu.setTiming(zeltest::dfuTiming());
    dfu.addListener(&recorder);
    ASSERT_EQ(dfu.startRevertToFactoryImage(), 0);
    ASSERT_TRUE(runToEnd(dfu));

    EXPECT_EQ(recorder.statuses, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(function->getRevertCount(), 1);
    // A revert selects no image and sends no block; a single status request stands between it and
    // the reboot.
    EXPECT_EQ(stepsOf(function->getTrace()), (std::vector<Step>{{Ops::enterDfuModeRequest, 0, 0},
                                                                {Ops::revertToFactoryRequest, 0, 0},
                                                                {Ops::dfuGetStatus, 0, 6},
                                                                {Ops::rebootRequest, 0, 0}}));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return list->getDevices(vid(), pid()).size() == 1; }));
    EXPECT_EQ(list->getDevices(vid(), pid()).getFirst()->getDeviceReleaseNumber(), 0x0100);
}

TEST_F(UsbDfuTest, EveryFaultEndsFailedWithTheListIntactAndNoThreadLeft)
{
    struct Case
    {
        const char* name;
        SimulatedDfuFunction::Faults faults;
        /** Unplugs the device from the bus while the job waits for a progress report. */
        bool unplugFromListener;
        std::vector<int> statuses;
        /** The lines that say why, in this order. */
        std::vector<const char*> log;
    };

    // Image indexes count from 0, so 1 is the last image of the two-image file used below.
    SimulatedDfuFunction::Faults errorAfterLast;
    errorAfterLast.errorStatusAfterImage = 1;
    SimulatedDfuFunction::Faults errorAfterFirst;
    errorAfterFirst.errorStatusAfterImage = 0;
    SimulatedDfuFunction::Faults noReattach;
    noReattach.noReattach = true;
    SimulatedDfuFunction::Faults stall;
    // The 300 bytes of the first image make blocks 0 to 4, so a stall on block 2 and a departure
    // after three blocks both fall inside it.
    stall.stallOnBlock = 2;
    SimulatedDfuFunction::Faults unplug;
    unplug.unplugAfterBlocks = 3;
    SimulatedDfuFunction::Faults busy;
    busy.busyAfterImage = 0;

    // The statuses show how far a job came: {2, 6} did not reach DFU mode, {2, 3, 6} broke off
    // while the images were being written.
    const Case cases[] = {
        {"error status after the last block",
         errorAfterLast,
         false,
         {2, 3, 6},
         {"DFU status error: 7, state: DFU Error", "Failed to download image"}},
        {"error status before the next image",
         errorAfterFirst,
         false,
         {2, 3, 6},
         {"DFU status error: 7, state: DFU Error", "Failed to download image"}},
        {"still busy when the next image starts",
         busy,
         false,
         {2, 3, 6},
         {"Select image: 1", "DFU State not valid...", "Failed to download image"}},
        {"no re-attach", noReattach, false, {2, 6}, {"Failed to open device", "Failed to enter DFU mode"}},
        {"stall on block 2",
         stall,
         false,
         {2, 3, 6},
         {"Failed to download block 2", "block 2 failed err: 2", "Failed to download image"}},
        {"device leaves during the transfer",
         unplug,
         false,
         {2, 3, 6},
         {"failed to get status err: 2", "Failed to download image"}},
        {"bus drops the device during the transfer", {}, true, {2, 3, 6}, {"Failed to download image"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        recorder = {};
        function->setFaults(c.faults);

        auto dfu = makeDfu(attach(), firmwareFile({pattern(300, 1), pattern(90, 2)}, vid(), pid()));
        if (c.faults.noReattach)
        {
            // Nothing can come back: the look-up may follow the departure at once.
            auto timing = zeltest::dfuTiming();
            timing.reattachWaitMs = 0;
            dfu->setTiming(timing);
        }
        if (c.unplugFromListener)
            recorder.onProgress = [this](unsigned done)
            {
                // True once per run, as the reports count 64, 128, 192, 256, 300, 364, 390.
                if (done == 128)
                    bus->detach(bus->getAttached(0)); // destroys the device object right now
            };

        zeltest::LogCapture log;
        ASSERT_EQ(dfu->startDownload(), 0);
        ASSERT_TRUE(runToEnd(*dfu));

        EXPECT_EQ(recorder.statuses, c.statuses);
        EXPECT_TRUE(mentionsInOrder(log, c.log));
        // Preset to something other than failed, so the value checked below has to come from the
        // job.
        UsbDfu::Status status = UsbDfu::initial;
        dfu->getStatus(status);
        EXPECT_EQ(status, UsbDfu::failed);
        EXPECT_FALSE(dfu->isProcessRunning());
        // Whether the device stayed, left or was pulled out, the list has to have followed the
        // bus.
        expectListMatchesBus();

        dfu.reset();
        TearDown();
    }
}

TEST_F(UsbDfuTest, FailingRebootRevertAndInterfaceOpenEndWithTheirStatusAndReason)
{
    using Mode = SimulatedDfuFunction::Mode;
    struct Case
    {
        const char* name;
        SimulatedDfuFunction::Faults faults;
        Mode startIn;
        bool revert;
        std::vector<int> statuses;
        std::vector<const char*> log;
        /** Whether the device is left in DFU mode rather than back in run-time mode. */
        bool leftInDfuMode;
    };

    // Each fault hits a request or an open outside the block transfer, so these cases cover the
    // steps before and after the writing.
    SimulatedDfuFunction::Faults rebootFails;
    rebootFails.rebootFails = true;
    SimulatedDfuFunction::Faults revertFails;
    revertFails.revertFails = true;
    SimulatedDfuFunction::Faults interfaceHeld;
    interfaceHeld.dfuInterfacesHeld = true;

    // The first two start in run-time mode and so report the 2. The last is already in DFU mode
    // and fails before any writing, which leaves the 6 alone.
    const Case cases[] = {
        // Every image is in: the update counts as done, the device may have restarted unanswered.
        {"reboot request fails",
         rebootFails,
         Mode::runTime,
         false,
         {2, 3, 4, 5},
         {"Failed to reboot device", "Failed to exit DFU mode"},
         true},
        {"revert request fails",
         revertFails,
         Mode::runTime,
         true,
         {2, 3, 6},
         {"Revert factory request failed", "Failed to revert to factory image"},
         true},
        {"interface 0 of a device in DFU mode cannot be opened",
         interfaceHeld,
         Mode::dfu,
         false,
         {6},
         {"Failed to open interface", "Failed to open DFU interface"},
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        recorder = {};
        function->setFaults(c.faults);
        const auto image = pattern(100, 4);
        // A file is loaded for the revert case too, where it must not be written.
        auto dfu = makeDfu(attach(c.startIn), firmwareFile({image}, vid(), pid()));

        zeltest::LogCapture log;
        ASSERT_EQ(c.revert ? dfu->startRevertToFactoryImage() : dfu->startDownload(), 0);
        ASSERT_TRUE(runToEnd(*dfu));

        EXPECT_EQ(recorder.statuses, c.statuses);
        EXPECT_TRUE(mentionsInOrder(log, c.log));
        UsbDfu::Status status = UsbDfu::initial;
        dfu->getStatus(status);
        EXPECT_EQ(status, c.statuses.back());
        // The function counts reboots and reverts that were carried out, so a request that failed
        // leaves its counter at 0.
        EXPECT_EQ(function->getRebootCount(), 0);
        EXPECT_EQ(function->getRevertCount(), 0);
        // True for the failed reboot alone, where the whole image had arrived before the fault.
        // The held interface ends in 6 and the revert writes nothing.
        EXPECT_EQ(function->isImageComplete(0), !c.revert && c.statuses.back() == UsbDfu::complete);

        expectListMatchesBus();
        const auto listed = list->getDevices(vid(), pid());
        ASSERT_EQ(listed.size(), 1);
        // The ids are the same in both modes, so the look-up finds the device either way and its
        // mode has to be checked separately.
        EXPECT_EQ(UsbDfu::isDeviceInDfuMode(listed.getFirst()), c.leftInDfuMode);

        dfu.reset();
        TearDown();
    }
}

TEST_F(UsbDfuTest, DestroyingARunningJobEndsItsThreadPromptly)
{
    auto dfu = makeDfu(attach(), firmwareFile({pattern(64, 1)}, vid(), pid()));
    dfu->setTiming({60 * 60 * 1000, 1}); // an hour's wait after the enter-DFU request

    ASSERT_EQ(dfu->startDownload(), 0);
    // A lone 2 means that the job has begun the switch to DFU mode and has not gone on to writing,
    // so it is caught in its long wait.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return recorder.statuses == std::vector<int>{2}; }));

    dfu.reset(); // would hang for the hour if the wait could not be cut short
    // The job has to stop where it was, without going on to write a block on its way out.
    EXPECT_EQ(function->getImage(0), Bytes());
    expectListMatchesBus();
}

// Takes the route through getInstance() and the environment variable instead of the fixture's bus,
// and runs one complete update for each product name.
TEST(UsbDfuDemoBus, EveryProductOnTheEnvironmentsBusCanBeUpdated)
{
    const std::pair<const char*, uint16_t> products[] = {
        {"zel16", SimulatedProducts::zel16ProductId},
        {"zel16-no-optical", SimulatedProducts::zel16ProductId},
        {"zel4", SimulatedProducts::zel4ProductId},
        {"zel8", SimulatedProducts::zel8ProductId}};
    // Without the marker the file carries no ids, so the same one serves all four products.
    const auto file = writeTemporary(pattern(150, 9));

    for (const auto& product : products)
    {
        const auto* name = product.first;
        const auto productId = product.second;
        SCOPED_TRACE(name);
        // Without this, getInstance() would hand back the list made for the previous product.
        UsbDevices::deleteInstance();
        ::setenv(UsbDevices::simulatedDeviceVariable, name, 1);
        // The variable has to be set while the list is being created, and can be cleared straight
        // afterwards so that it does not reach later tests.
        auto* list = UsbDevices::getInstance();
        ::unsetenv(UsbDevices::simulatedDeviceVariable);
        ASSERT_EQ(list->getDeviceCount(), 1);

        // Declared outside the inner block so that it outlives the job and its statuses can be
        // read once the job is gone.
        Recorder recorder;
        {
            UsbDfu dfu(list->getDeviceAtIndex(0));
            dfu.setTiming(zeltest::dfuTiming());
            dfu.addListener(&recorder);
            ASSERT_EQ(dfu.loadFirmwareImageFromFile(file, false), 0);
            ASSERT_EQ(dfu.startDownload(), 0);
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !dfu.isProcessRunning(); }));
        }
        EXPECT_EQ(recorder.statuses, (std::vector<int>{2, 3, 4, 5}));

        // Back in run-time mode with its audio function.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                // Matching ids are not enough, since a device still in DFU mode can have them too;
                // the audio function shows that it is back in run-time mode.
                const auto found = list->getDevices(0x3E5B, productId);
                return found.size() == 1 && UsbAudioDevice::isUsbAudioDevice(found.getFirst());
            }));
    }

    UsbDevices::deleteInstance();
    file.deleteFile();
}

TEST(UsbDfuState, Names)
{
    EXPECT_EQ(UsbDfu::stateToString(UsbDfu::appIdle), "App Idle");
    EXPECT_EQ(UsbDfu::stateToString(UsbDfu::dfuIdle), "DFU Idle");
    EXPECT_EQ(UsbDfu::stateToString(UsbDfu::dfuManifestWaitReset), "DFU Manifest Wait Reset");
    EXPECT_EQ(UsbDfu::stateToString(UsbDfu::dfuError), "DFU Error");
    // DFU 1.1 numbers its states from 0 to 10, so 11 has to end in the fallback text.
    EXPECT_EQ(UsbDfu::stateToString(static_cast<UsbDfu::State>(11)), "Unknown state");
}

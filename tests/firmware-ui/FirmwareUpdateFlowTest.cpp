// The shell's firmware check and update, end to end on a simulated ZEL 16 that can be updated: the
// release index and the image served on 127.0.0.1, the real source chooser driven from inside its
// modal loop, the real update dialogue and its monitor thread, DFU on the simulated device.

#include <algorithm>

#include "shell/FirmwareTestSupport.h"
#include "shell/ScopedStandaloneApplication.h"
#include "shell/ShellTestSupport.h"

#include "app/ConsoleApplication.h"
#include "app/NoDeviceWindow.h"
#include "dfu/FirmwareFiles.h"
#include "model/QuorvelInterface.h"
#include "model/SaveRestore.h"
#include "support/ComponentSearch.h"
#include "support/LogCapture.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/dialogues/GenericDialogueWindow.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"
#include "usb_device/platform/SimulatedDfuFunction.h"

namespace shelltest
{
namespace
{

using Mode = UacLib::SimulatedDfuFunction::Mode;

constexpr std::uint16_t shippedRelease = 0x0130; // what the simulated ZEL 16 reports
constexpr std::uint16_t newRelease = 0x0140;

using zeltest::clickNamed;

/** The application object, its quits counted instead of ending the test's message loop. */
class QuitCountingConsoleApplication : public quorvel::ConsoleApplication
{
public:
    void requestQuit() override { ++quits; }
    int quits = 0;
};

class FirmwareFlowTest : public ShellFixture
{
protected:
    FirmwareFlowTest()
    {
        function = UacLib::SimulatedDfuFunction::create(*bus, SimulatedProduct::zel16);
        function->setReattachDelayMs(5);
        function->setReleaseAfterReboot(newRelease);
    }

    ~FirmwareFlowTest() override
    {
        // Before the server and the device function it may still use.
        if (application != nullptr)
            application->shutdown();
        application.reset();
        host.windowManager.reset();
    }

    /** The application object's window manager when a test made one, else the fixture's. */
    WindowManager& windows()
    {
        return application != nullptr ? *application->getWindowManager() : *host.windowManager;
    }

    /** A new shell and a new interface for the next case of a table. */
    void startAfresh(SimulatedProduct product = SimulatedProduct::zel16,
                     std::uint16_t releaseAfter = newRelease)
    {
        host.windowManager.reset();
        bus->detachAll();
        dialogues.boxes.clear();
        platform.clear();
        function = UacLib::SimulatedDfuFunction::create(*bus, product);
        function->setReattachDelayMs(5);
        function->setReleaseAfterReboot(releaseAfter);
    }

    /** The ZEL 16 attached and connected by the application object's start-up, as the program
        runs it. */
    void startApplication()
    {
        deviceImpl = function->attachDevice(Mode::runTime);
        // The application object is the host from here on.
        quorvel::ShellHost::setForTesting(nullptr);
        application = std::make_unique<QuitCountingConsoleApplication>();
        application->initialise({});
        ASSERT_NE(application->getWindowManager(), nullptr);
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
        ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    }

    /** The ZEL 16 attached and connected (at start-up, or plugged in while the shell runs), its
        mixer window open as on a first run or as recorded. */
    void connect()
    {
        deviceImpl = function->attachDevice(Mode::runTime);
        if (host.windowManager == nullptr)
            start();
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
        ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    }

    void checkForUpdates()
    {
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(WindowManager::checkForUpdates));
    }

    bool webReleaseOffered() { return shelltest::webReleaseOffered(windows()); }
    std::unique_ptr<WhenReady> chooseWebRelease()
    {
        return shelltest::chooseWebRelease([this]() -> WindowManager& { return windows(); });
    }

    std::unique_ptr<WhenReady> chooseFile(const juce::File& file)
    {
        return shelltest::chooseFile([this]() -> WindowManager& { return windows(); }, file);
    }

    /** Inside the chooser, once it is up: the action, then Cancel. */
    std::unique_ptr<WhenReady> cancelChooser(std::function<void()> first = {})
    {
        return std::make_unique<WhenReady>([this] { return sourceChooserIsUp(windows()); },
                                           [this, first]
                                           {
                                               if (first)
                                                   first();
                                               clickNamed(*windows().getSourceChooser()->getPanel(),
                                                          "Cancel Button");
                                           });
    }

    bool checkEnded()
    {
        return zeltest::runMessageLoopUntil([this] { return !windows().isFirmwareCheckRunning(); });
    }

    /** Runs the check to the update dialogue with the web release and starts the transfer. */
    void startTransfer()
    {
        auto choice = chooseWebRelease();
        checkForUpdates();
        ASSERT_TRUE(checkEnded());
        ASSERT_NE(windows().getUpdateDialogue(), nullptr);
        clickNamed(*windows().getUpdateDialogue(), "Update Button");
        ASSERT_TRUE(windows().isReconnectPending());
    }

    bool dialogueReached(FirmwareUpdateDialogue::State state)
    {
        return zeltest::runMessageLoopUntil(
            [this, state]
            {
                auto* dialogue = windows().getUpdateDialogue();
                return dialogue != nullptr && dialogue->getState() == state;
            });
    }

    /** The device alone on the bus with this many configurations (2 in run-time mode, 1 in DFU
        mode) and this release. */
    bool deviceBack(int configurations, std::uint16_t release,
                    std::uint16_t productId = UacLib::SimulatedProducts::zel16ProductId)
    {
        return zeltest::runMessageLoopUntil(
            [configurations, release, productId]
            {
                const auto devices =
                    UacLib::UsbDevices::getInstance()->getDevices(UacLib::quorvelVendorId, productId);
                return devices.size() == 1 &&
                       devices.getFirst()->getNumConfigurationDescriptors() == configurations &&
                       devices.getFirst()->getDeviceReleaseNumber() == release;
            });
    }

    /** The device back on the bus in run-time mode with the given release. */
    bool deviceBackWith(std::uint16_t release) { return deviceBack(2, release); }

    /** The update dialogue's OK button is up: the transfer's end has reached its panel. */
    bool okButtonShown()
    {
        auto* dialogue = windows().getUpdateDialogue();
        if (dialogue == nullptr)
            return false;
        auto* ok = zeltest::findNamed<juce::Button>(*dialogue, "Ok Button");
        return ok != nullptr && ok->isVisible();
    }

    /** The dock icon as the platform layer was last told; shown until first told otherwise. */
    bool dockIconShown() const
    {
        const auto sent = platform.argumentsOf("setDockIconVisible");
        return sent.isEmpty() || sent[sent.size() - 1] == "1";
    }

    /** Nothing of the check or the update is left, and the dock icon shows only for open windows. */
    void expectNothingLeft()
    {
        EXPECT_FALSE(windows().isFirmwareCheckRunning());
        EXPECT_EQ(windows().getSourceChooser(), nullptr);
        EXPECT_EQ(windows().getUpdateDialogue(), nullptr);
        EXPECT_EQ(windows().getOpenDialogueCount(), 0);
        EXPECT_FALSE(windows().getReopenAfterUpdate());
        EXPECT_EQ(dockIconShown(), windows().getNumOpenWindows() > 0);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    const std::vector<uint8_t> payload = dfutest::pattern(300, 9);
    const std::vector<uint8_t> image =
        dfutest::firmwareFile({payload}, UacLib::quorvelVendorId, UacLib::SimulatedProducts::zel16ProductId);

    std::shared_ptr<UacLib::SimulatedDfuFunction> function;
    UacLib::SimulatedDfuDeviceImpl* deviceImpl = nullptr;
    FirmwareWorld firmware;
    MonitorGate monitorGate{firmware};
    ScopedStandaloneApplication<QuitCountingConsoleApplication> standalone;
    std::unique_ptr<QuitCountingConsoleApplication> application;
};

quorvel::ShellDialogues::Box boxOf(const juce::String& title, const juce::String& text, bool warning = false,
                                   VyxTypes::GUI_STYLE style = VyxTypes::GUI_STYLE_ZEL)
{
    quorvel::ShellDialogues::Box box;
    box.title = title;
    box.text = text;
    box.style = style;
    box.kind = warning ? quorvel::ShellDialogues::Kind::warning : quorvel::ShellDialogues::Kind::plain;
    return box;
}

quorvel::ShellDialogues::Box updateRequiredBox(VyxTypes::GUI_STYLE style = VyxTypes::GUI_STYLE_ZEL)
{
    return boxOf("Firmware Update Required",
                 "Your ZEL 16 requires a firmware update to operate correctly with this application. Click "
                 "'OK' to continue.",
                 false, style);
}

using Boxes = std::vector<quorvel::ShellDialogues::Box>;

const quorvel::ShellDialogues::Box upToDateBox =
    boxOf("Firmware is up to date", "Your firmware is already up to date.");
const quorvel::ShellDialogues::Box warningBox =
    boxOf("Warning", "Please Quit any applications currently using the interface.", true);

TEST_F(FirmwareFlowTest, OnTheNewestReleaseOkStopsAndCtrlOkGoesOnToTheChooser)
{
    firmware.publish("ZEL 16", shippedRelease, image);
    connect();

    struct Case
    {
        const char* name;
        juce::ModifierKeys held;
        bool chooserOpens;
    };
    const Case cases[] = {{"OK", {}, false},
                          {"Ctrl+OK", juce::ModifierKeys(juce::ModifierKeys::commandModifier), true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialogues.boxes.clear();
        dialogues.answerWith(1, c.held);
        int countInBox = 0;
        dialogues.whileOpen = [&]
        {
            countInBox = windows().getOpenDialogueCount();
        };
        bool chooserSeen = false;
        int countInChooser = 0;
        juce::String chooserTitle;
        auto cancel = cancelChooser(
            [&]
            {
                chooserSeen = true;
                countInChooser = windows().getOpenDialogueCount();
                if (auto* window = windows().getSourceChooser()->getPanel()->getTopLevelComponent())
                    chooserTitle = window->getName();
            });

        checkForUpdates();
        EXPECT_TRUE(windows().isFirmwareCheckRunning());
        ASSERT_TRUE(checkEnded());

        EXPECT_EQ(dialogues.boxes, std::vector<quorvel::ShellDialogues::Box>{upToDateBox});
        EXPECT_EQ(chooserSeen, c.chooserOpens);
        // A window manager shows a window without a title as unnamed.
        EXPECT_EQ(chooserTitle, c.chooserOpens ? "Update Firmware" : "");
        EXPECT_EQ(countInBox, 1);
        EXPECT_EQ(countInChooser, c.chooserOpens ? 1 : 0);
        // The chooser closed the windows; cancelling it brings the mixer back.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] { return windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr; }));
        EXPECT_TRUE(windows().getQuorvelInterface()->getPollingTimer().isRunning());
        expectNothingLeft();
        EXPECT_EQ(function->getEnterCount(), 0);
    }
}

TEST_F(FirmwareFlowTest, TheUpToDateBoxAsTheProgramShowsIt)
{
    firmware.publish("ZEL 16", shippedRelease, image);
    connect();
    checkForUpdates();
    ASSERT_TRUE(checkEnded());
    ASSERT_EQ(dialogues.boxes.size(), 1u);

    // The box the shell asked for, built as the process builds it, in the zel look-and-feel the
    // connected ZEL 16 put in force.
    const auto& shown = dialogues.boxes[0];
    GenericDialogueWindow box(shown.title, shown.text, shown.style, GenericDialogueWindow::plainStyle);
    box.setCancelButtonVisibility(shown.withCancel);
    box.showDialogue(nullptr);
    ASSERT_NE(box.getOpenWindow(), nullptr);
    auto* panel = box.getOpenWindow()->getContentComponent();
    ASSERT_NE(panel, nullptr);
    const auto picture = zeltest::writeSnapshot(*panel, "firmware-uptodate");
    EXPECT_EQ(zeltest::findNamed<juce::Button>(*panel, "Cancel Button") != nullptr &&
                  zeltest::findNamed<juce::Button>(*panel, "Cancel Button")->isVisible(),
              false);
    EXPECT_GT(picture.getWidth(), 0);
    box.closeDialogue();
}

TEST_F(FirmwareFlowTest, AnUpdateFromTheWebOrAFileArrivesWholeAndTheMixerComesBack)
{
    const auto localFile = dfutest::writeTemporary(image, "zel16-local.img");
    struct Case
    {
        const char* name;
        bool web;
    };
    const Case cases[] = {{"web release", true}, {"typed local file", false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        firmware.publish("ZEL 16", newRelease, image);
        function->setReleaseAfterReboot(newRelease);
        connect();

        auto choice = c.web ? chooseWebRelease() : chooseFile(localFile);
        checkForUpdates();
        ASSERT_TRUE(checkEnded());

        // Ready: the warning, the polling stopped, the dialogue on screen with the count raised.
        EXPECT_EQ(dialogues.boxes, std::vector<quorvel::ShellDialogues::Box>{warningBox});
        auto* dialogue = windows().getUpdateDialogue();
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(dialogue->isShowing());
        EXPECT_EQ(dialogue->getState(), FirmwareUpdateDialogue::notStarted);
        EXPECT_FALSE(windows().getQuorvelInterface()->getPollingTimer().isRunning());
        EXPECT_EQ(windows().getNumOpenWindows(), 0);
        EXPECT_EQ(windows().getOpenDialogueCount(), 1);
        EXPECT_TRUE(windows().getReopenAfterUpdate());
        EXPECT_TRUE(windows().isDockIconWanted());
        EXPECT_FALSE(windows().launchGuiIfConnected()) << "nothing reopens under the dialogue";

        // Transferring: the device closed and its model gone until the dialogue closes.
        clickNamed(*dialogue, "Update Button");
        EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
        EXPECT_EQ(windows().getProductFactory(), nullptr);
        EXPECT_TRUE(windows().isReconnectPending());
        ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
        ASSERT_TRUE(deviceBackWith(newRelease));
        EXPECT_EQ(windows().getQuorvelInterface(), nullptr) << "the arrival waits for the dialogue";

        clickNamed(*windows().getUpdateDialogue(), "Ok Button");

        // Closed: connected again, a new root object, the mixer reopened.
        EXPECT_EQ(windows().getUpdateDialogue(), nullptr);
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
        EXPECT_EQ(windows().getConnectedDevice()->getDeviceReleaseNumber(), newRelease);
        EXPECT_TRUE(windows().getQuorvelInterface()->getPollingTimer().isRunning());
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        EXPECT_FALSE(windows().isReconnectPending());
        EXPECT_EQ(function->getImage(0), payload);
        EXPECT_TRUE(function->isImageComplete(0));
        EXPECT_EQ(function->getRebootCount(), 1);
        expectNothingLeft();
        EXPECT_EQ(dialogues.boxes.size(), 1u);

        startAfresh();
    }
}

TEST_F(FirmwareFlowTest, NextWithoutAUsableFileGivesTheErrorBoxAndTheMixerBack)
{
    firmware.publish("ZEL 16", newRelease, image);
    const auto otherProducts = dfutest::writeTemporary(
        dfutest::firmwareFile({payload}, UacLib::quorvelVendorId, UacLib::SimulatedProducts::zel8ProductId),
        "zel8.img");
    struct Case
    {
        const char* name;
        juce::File file;
        const char* text;
    };
    const Case cases[] = {{"no such file", otherProducts.getSiblingFile("none.img"), "No file found."},
                          {"another product's image", otherProducts, "The selected file is not supported."}};

    connect();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        dialogues.boxes.clear();
        int countInBox = 0;
        dialogues.whileOpen = [&]
        {
            countInBox = windows().getOpenDialogueCount();
        };
        auto choice = chooseFile(c.file);
        checkForUpdates();
        ASSERT_TRUE(checkEnded());

        EXPECT_EQ(dialogues.boxes, std::vector<quorvel::ShellDialogues::Box>{boxOf("Error", c.text)});
        EXPECT_EQ(countInBox, 1);
        EXPECT_EQ(windows().getUpdateDialogue(), nullptr);
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] { return windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr; }));
        EXPECT_TRUE(windows().getQuorvelInterface()->getPollingTimer().isRunning());
        expectNothingLeft();
    }
    EXPECT_EQ(function->getEnterCount(), 0);
}

TEST_F(FirmwareFlowTest, AnUnplugDuringTheChooserOrBeforeTheTransferEndsTheCheckQuietly)
{
    firmware.publish("ZEL 16", newRelease, image);

    // Unplugged inside the chooser, then Next with the web release: no warning, no dialogue.
    connect();
    auto unplugged =
        std::make_unique<WhenReady>([this] { return webReleaseOffered(); },
                                    [this]
                                    {
                                        bus->detach(deviceImpl);
                                        clickNamed(*windows().getSourceChooser()->getPanel(), "Next Button");
                                    });
    checkForUpdates();
    ASSERT_TRUE(checkEnded());
    EXPECT_TRUE(unplugged->hasRun());
    EXPECT_FALSE(windows().isDeviceConnected());
    EXPECT_TRUE(dialogues.boxes.empty());
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    // The check had closed the windows: the user is told the interface has gone.
    EXPECT_NE(windows().getNoDeviceWindow(), nullptr);
    expectNothingLeft();

    // Unplugged with the dialogue shown and not started: it closes as Cancel would.
    connect();
    EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);
    auto choice = chooseWebRelease();
    checkForUpdates();
    ASSERT_TRUE(checkEnded());
    ASSERT_NE(windows().getUpdateDialogue(), nullptr);
    dialogues.boxes.clear();
    bus->detach(deviceImpl);
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_FALSE(windows().isDeviceConnected());
    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    EXPECT_NE(windows().getNoDeviceWindow(), nullptr);
    expectNothingLeft();
    EXPECT_EQ(function->getEnterCount(), 0);
}

TEST_F(FirmwareFlowTest, AnUnplugWhileTheUpToDateOrWarningBoxShowsEndsTheCheckQuietly)
{
    struct Case
    {
        const char* name;
        std::uint16_t published;
        quorvel::ShellDialogues::Box box;
    };
    const Case cases[] = {{"up-to-date box, answered Ctrl+OK", shippedRelease, upToDateBox},
                          {"warning box", newRelease, warningBox}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        firmware.publish("ZEL 16", c.published, image);
        connect();

        // Ctrl+OK would go on to the chooser if the device were still there.
        dialogues.answerWith(1, juce::ModifierKeys(juce::ModifierKeys::commandModifier));
        dialogues.whileOpen = [this]
        {
            bus->detach(deviceImpl);
        };
        auto choice = c.published == newRelease ? chooseWebRelease() : nullptr;
        checkForUpdates();
        ASSERT_TRUE(checkEnded());

        EXPECT_EQ(dialogues.boxes, Boxes{c.box});
        EXPECT_FALSE(windows().isDeviceConnected());
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(windows().getNumOpenWindows(), 0);
        EXPECT_NE(windows().getNoDeviceWindow(), nullptr);
        expectNothingLeft();
        EXPECT_EQ(function->getEnterCount(), 0);

        startAfresh();
    }
}

TEST_F(FirmwareFlowTest, AQuitDuringTheTransferWaitsForItsEndWhicheverReachesTheShellFirst)
{
    struct Case
    {
        const char* name;
        bool okBeforeTheEndIsHeard;
    };
    const Case cases[] = {{"the transfer's end heard first", false}, {"the user's OK first", true}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        firmware.publish("ZEL 16", newRelease, image);
        connect();
        zeltest::LogCapture log;
        startTransfer();

        // Every path is held back while the image goes over.
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(WindowManager::quitApplication));
        quorvel::ConsoleApplication::handleSecondLaunch("-exitall", host);
        EXPECT_EQ(host.quitRequests, 0);
        EXPECT_TRUE(windows().isQuitDeferred());
        EXPECT_EQ(log.count("Quit deferred: firmware update in progress"), 2);

        // The state file loses its device settings: only a save made at the quit puts them back.
        {
            auto gui = savedGui(SimulatedProduct::zel16);
            ASSERT_NE(gui, nullptr);
            SaveRestore::saveToStateFile(nullptr, gui.release(), productFor(SimulatedProduct::zel16));
            ASSERT_EQ(savedDevice(SimulatedProduct::zel16), nullptr);
        }

        if (c.okBeforeTheEndIsHeard)
        {
            // The monitor thread held while the job runs to its end and the device comes back; then
            // it records the end and posts it, and the OK is handled before that message.
            ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return function->getEnterCount() > 0; }));
            monitorGate.close();
            ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return okButtonShown(); }));
            ASSERT_TRUE(deviceBackWith(newRelease));
            EXPECT_NE(windows().getUpdateDialogue()->getState(), FirmwareUpdateDialogue::completed);
            monitorGate.open();
            ASSERT_TRUE(holdMessageThreadUntil(
                [this]
                { return windows().getUpdateDialogue()->getState() == FirmwareUpdateDialogue::completed; }));
            clickNamed(*windows().getUpdateDialogue(), "Ok Button");

            EXPECT_EQ(windows().getUpdateDialogue(), nullptr);
            EXPECT_EQ(host.quitRequests, 1);
            // Reconnected first, so the save had a device to take the settings from.
            EXPECT_NE(windows().getQuorvelInterface(), nullptr);
            EXPECT_NE(savedDevice(SimulatedProduct::zel16), nullptr);
        }
        else
        {
            ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return host.quitRequests > 0; }));
            EXPECT_EQ(windows().getUpdateDialogue()->getState(), FirmwareUpdateDialogue::completed);
            // Without a root object nothing is written: the record stays as the check left it.
            EXPECT_EQ(savedDevice(SimulatedProduct::zel16), nullptr);
            ASSERT_TRUE(deviceBackWith(newRelease));
            clickNamed(*windows().getUpdateDialogue(), "Ok Button");
        }

        // One quit, whichever came first.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(host.quitRequests, 1);
        EXPECT_FALSE(windows().isQuitDeferred());
        EXPECT_EQ(function->getImage(0), payload);

        // What the user had open is still on record for the next start.
        auto gui = savedGui(SimulatedProduct::zel16);
        ASSERT_NE(gui, nullptr);
        auto* entry = gui->getChildByName("windows")->getChildByAttribute("id", "0");
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->getBoolAttribute("window-open"));

        host.quitRequests = 0;
        startAfresh();
    }
}

TEST_F(FirmwareFlowTest, ASystemQuitDuringTheTransferWaitsForItsEnd)
{
    firmware.publish("ZEL 16", newRelease, image);
    startApplication();
    zeltest::LogCapture log;
    startTransfer();

    // SIGTERM and SIGHUP arrive as this call.
    application->systemRequestedQuit();
    EXPECT_EQ(application->quits, 0);
    EXPECT_TRUE(windows().isQuitDeferred());
    EXPECT_EQ(log.count("Quit deferred: firmware update in progress"), 1);

    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return application->quits > 0; }));
    EXPECT_EQ(windows().getUpdateDialogue()->getState(), FirmwareUpdateDialogue::completed);
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_EQ(application->quits, 1);
    EXPECT_FALSE(windows().isQuitDeferred());
    EXPECT_EQ(function->getImage(0), payload);
    EXPECT_TRUE(function->isImageComplete(0));
}

// The transfer deletes the root object and the models under every window of the product, and the
// interface then leaves the bus. A window opened while the update window is up (from the
// notification-area menu, say) would be closed after its models had gone, and read them.
TEST_F(FirmwareFlowTest, NoProductWindowOpensWhileTheUpdateWindowIsUp)
{
    struct Case
    {
        const char* name;
        SimulatedProduct product;
        std::uint16_t productId;
        std::uint16_t published;
        std::vector<int> showCommands;
    };
    const Case cases[] = {
        {"ZEL 16",
         SimulatedProduct::zel16,
         UacLib::SimulatedProducts::zel16ProductId,
         newRelease,
         {WindowManager::showMainWindow, WindowManager::showSystemPanelWindow}},
        {"ZEL 4",
         SimulatedProduct::zel4,
         UacLib::SimulatedProducts::zel4ProductId,
         0x0160,
         {WindowManager::showMainWindow, WindowManager::showLoopbackMixerWindow}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        startAfresh(c.product, c.published);
        const auto productImage = dfutest::firmwareFile({payload}, UacLib::quorvelVendorId, c.productId);
        firmware.publish(c.name, c.published, productImage);
        connect();
        auto choice = chooseWebRelease();
        checkForUpdates();
        ASSERT_TRUE(checkEnded());
        ASSERT_NE(windows().getUpdateDialogue(), nullptr);
        ASSERT_EQ(windows().getNumOpenWindows(), 0);

        // The notification-area menu offers its window items greyed, and choosing one (the menu
        // invokes the command on a later turn of the loop), a double click on the icon or "Open"
        // opens nothing.
        const auto trayMenu = menuLines(*windows().buildSystrayMenu(&host.commandManager));
        for (const int command : c.showCommands)
        {
            juce::ApplicationCommandInfo info(command);
            windows().getCommandInfo(command, info);
            const auto name = info.shortName.toStdString();
            EXPECT_NE(info.flags & juce::ApplicationCommandInfo::isDisabled, 0) << name;
            EXPECT_EQ(std::count(trayMenu.begin(), trayMenu.end(), name), 0) << name;
            if (command != WindowManager::showSystemPanelWindow)
                EXPECT_EQ(std::count(trayMenu.begin(), trayMenu.end(), name + " (off)"), 1) << name;
            host.commandManager.invoke(juce::ApplicationCommandTarget::InvocationInfo(command), true);
        }
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_FALSE(windows().toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false));
        windows().showPresetManager(true);
        EXPECT_EQ(windows().getNumOpenWindows(), 0);

        // The update runs to its end under no window, and the one that was open comes back.
        clickNamed(*windows().getUpdateDialogue(), "Update Button");
        ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
        ASSERT_TRUE(deviceBack(2, c.published, c.productId));
        clickNamed(*windows().getUpdateDialogue(), "Ok Button");
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        EXPECT_EQ(function->getImage(0), payload);
        expectNothingLeft();
    }
}

// Should a window be open all the same when the transfer starts, it goes before the models it
// shows, and comes back with the interface.
TEST_F(FirmwareFlowTest, AWindowOpenWhenTheTransferStartsClosesBeforeTheModelsGo)
{
    connect();
    ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);

    windows().firmwareUpdating();
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
    EXPECT_TRUE(windows().getReopenAfterUpdate());

    // The interface leaves the bus and comes back, as after a transfer.
    bus->detach(deviceImpl);
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    deviceImpl = function->attachDevice(Mode::runTime);
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [this] { return windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr; }));
}

TEST_F(FirmwareFlowTest, ADeviceThatComesBackWithoutAudioIsOfferedTheUpdateAgainAndItsWindowsReturn)
{
    struct Case
    {
        const char* name;
        UacLib::SimulatedDfuFunction::Faults faults;
        std::uint16_t releaseAfterReboot;
        int configurationsBack;
        std::uint16_t releaseBack;
    };
    UacLib::SimulatedDfuFunction::Faults stuckInDfu;
    stuckInDfu.rebootFails = true;
    const Case cases[] = {{"stays in DFU mode", stuckInDfu, newRelease, 1, shippedRelease},
                          {"comes back too old", {}, 0x0100, 2, 0x0100}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        firmware.publish("ZEL 16", newRelease, image);
        function->setFaults(c.faults);
        function->setReleaseAfterReboot(c.releaseAfterReboot);
        connect();
        startTransfer();
        ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
        ASSERT_TRUE(deviceBack(c.configurationsBack, c.releaseBack));
        dialogues.boxes.clear();

        // The second time the device restarts as it should.
        function->setFaults({});
        function->setReleaseAfterReboot(newRelease);
        auto choice = chooseWebRelease();
        clickNamed(*windows().getUpdateDialogue(), "Ok Button");
        EXPECT_EQ(windows().getUpdateDialogue(), nullptr);
        EXPECT_EQ(windows().getQuorvelInterface(), nullptr) << "no root object on it";
        EXPECT_TRUE(windows().getReopenAfterUpdate()) << "the mixer is still to come back";

        // Offered again: the box, the chooser, the warning and a second dialogue.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [this]
            { return windows().getUpdateDialogue() != nullptr && !windows().isFirmwareCheckRunning(); }));
        EXPECT_EQ(dialogues.boxes, (Boxes{updateRequiredBox(), warningBox}));
        EXPECT_TRUE(dockIconShown()) << "the windows closed for the update still count";
        clickNamed(*windows().getUpdateDialogue(), "Update Button");
        ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
        ASSERT_TRUE(deviceBackWith(newRelease));
        clickNamed(*windows().getUpdateDialogue(), "Ok Button");

        // The mixer closed for the first update is back on the updated device.
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
        EXPECT_EQ(windows().getConnectedDevice()->getDeviceReleaseNumber(), newRelease);
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        auto bothTransfers = payload;
        bothTransfers.insert(bothTransfers.end(), payload.begin(), payload.end());
        EXPECT_EQ(function->getImage(0), bothTransfers);
        expectNothingLeft();
        EXPECT_EQ(dialogues.boxes.size(), 2u);

        startAfresh();
    }
}

TEST_F(FirmwareFlowTest, ARepeatOfferCancelledLeavesNothingWaitingToReopen)
{
    UacLib::SimulatedDfuFunction::Faults stuckInDfu;
    stuckInDfu.rebootFails = true;
    function->setFaults(stuckInDfu);
    firmware.publish("ZEL 16", newRelease, image);
    connect();
    startTransfer();
    ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
    ASSERT_TRUE(deviceBack(1, shippedRelease));

    bool chooserSeen = false;
    auto cancel = cancelChooser([&] { chooserSeen = true; });
    clickNamed(*windows().getUpdateDialogue(), "Ok Button");
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return chooserSeen; }));
    ASSERT_TRUE(checkEnded());
    // Window 0 is asked for and cannot open without a root object.
    ASSERT_TRUE(zeltest::deliverPostedMessages());

    EXPECT_TRUE(windows().isDeviceConnected());
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    expectNothingLeft();
}

TEST_F(FirmwareFlowTest, AnInterfaceInItsUpdateModeIsNeverUpToDate)
{
    // The index names the very release the device reports from its update mode.
    firmware.publish("ZEL 16", shippedRelease, image);
    deviceImpl = function->attachDevice(Mode::dfu);
    bool chooserSeen = false;
    auto cancel = cancelChooser([&] { chooserSeen = true; });
    start();

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return chooserSeen; }));
    ASSERT_TRUE(checkEnded());
    // No audio device was read, so the start-up style is still in force.
    EXPECT_EQ(dialogues.boxes, Boxes{updateRequiredBox(VyxTypes::GUI_STYLE_MODERN)});
    EXPECT_TRUE(windows().isDeviceConnected());
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
    expectNothingLeft();
}

// Plugged in with firmware too old while the window saying no interface is connected shows: the
// interface is there through the offer, the chooser and the transfer that takes it off the bus. The
// window is done with once the updated interface has connected; unplugged before the update window
// closed, the interface is not there to connect, and the window is back.
TEST_F(FirmwareFlowTest, AnInterfaceTooOldWhenPluggedInIsThereThroughItsUpdate)
{
    struct Case
    {
        const char* name;
        bool unpluggedBeforeOk;
    };
    const Case cases[] = {{"back updated", false}, {"unplugged before OK", true}};
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16);
    definition.releaseNumber = 0x0100;

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.windowManager.reset();
        bus->detachAll();
        dialogues.boxes.clear();
        function = std::make_shared<UacLib::SimulatedDfuFunction>(*bus, definition);
        function->setReattachDelayMs(5);
        function->setReleaseAfterReboot(newRelease);
        firmware.publish("ZEL 16", newRelease, image);
        start();
        ASSERT_NE(windows().getNoDeviceWindow(), nullptr);

        bool shownUnderTheOffer = true;
        dialogues.whileOpen = [&]
        {
            shownUnderTheOffer = windows().getNoDeviceWindow() != nullptr;
        };
        bool shownUnderTheChooser = true;
        auto choice = std::make_unique<WhenReady>(
            [this] { return webReleaseOffered(); },
            [&]
            {
                shownUnderTheChooser = windows().getNoDeviceWindow() != nullptr;
                clickNamed(*windows().getSourceChooser()->getPanel(), "Next Button");
            });
        deviceImpl = function->attachDevice(Mode::runTime);
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [this]
            { return windows().getUpdateDialogue() != nullptr && !windows().isFirmwareCheckRunning(); }));
        EXPECT_EQ(dialogues.boxes, (Boxes{updateRequiredBox(), warningBox}));
        EXPECT_FALSE(shownUnderTheOffer);
        EXPECT_FALSE(shownUnderTheChooser);
        EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);

        clickNamed(*windows().getUpdateDialogue(), "Update Button");
        ASSERT_TRUE(dialogueReached(FirmwareUpdateDialogue::completed));
        ASSERT_TRUE(deviceBackWith(newRelease));
        EXPECT_EQ(windows().getNoDeviceWindow(), nullptr) << "said to be gone during its update";
        if (c.unpluggedBeforeOk)
        {
            bus->detachAll();
            EXPECT_EQ(windows().getNoDeviceWindow(), nullptr) << "the update window is still up";
        }

        clickNamed(*windows().getUpdateDialogue(), "Ok Button");
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(windows().getQuorvelInterface() != nullptr, !c.unpluggedBeforeOk);
        if (c.unpluggedBeforeOk)
        {
            ASSERT_NE(windows().getNoDeviceWindow(), nullptr);
            EXPECT_TRUE(windows().getNoDeviceWindow()->isShowing());
        }
        else
        {
            EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);
        }
        expectNothingLeft();
    }
}

TEST_F(FirmwareFlowTest, ASecondCheckWhileTheIndexIsAskedDoesNothing)
{
    firmware.stallIndex();
    connect();
    checkForUpdates();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return firmware.indexRequests() == 1; }));

    checkForUpdates();
    windows().performCheckForUpdates();
    zeltest::runMessageLoopFor(200);
    EXPECT_EQ(firmware.indexRequests(), 1);
    EXPECT_TRUE(windows().isFirmwareCheckRunning());
    // Nothing is closed yet: the recorded windows are the user's, and already open.
    EXPECT_TRUE(windows().launchGuiIfConnected());
    EXPECT_EQ(windows().getNumOpenWindows(), 1);
    EXPECT_TRUE(dialogues.boxes.empty());

    // An unplug while the index is asked drops the question and ends the check.
    bus->detach(deviceImpl);
    EXPECT_FALSE(windows().isFirmwareCheckRunning());
    expectNothingLeft();
}

TEST_F(FirmwareFlowTest, WhileTheIndexIsAskedTheWindowsAreStillTheUsers)
{
    firmware.stallIndex();
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a style change",
         [this]
         {
             windows().setGuiStyle(VyxTypes::GUI_STYLE_MODERN);
         }},
        {"a second launch after Close",
         [this]
         {
             // As "-hide" closes them: recorded open, then closed.
             windows().closeGui();
             ASSERT_EQ(windows().getNumOpenWindows(), 0);
             quorvel::ConsoleApplication::handleSecondLaunch("", host);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        connect();
        const int asked = firmware.indexRequests();
        checkForUpdates();
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return firmware.indexRequests() > asked; }));

        c.act();

        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        EXPECT_TRUE(windows().isFirmwareCheckRunning());
        EXPECT_TRUE(dialogues.boxes.empty());

        startAfresh();
    }
}

TEST_F(FirmwareFlowTest, AnArrivalDuringTheCheckIsHandledAfterIt)
{
    firmware.publish("ZEL 16", newRelease, image);
    connect();

    // The interface is unplugged and plugged in again while the chooser is open.
    bool connectedInside = true;
    auto replug = cancelChooser(
        [&]
        {
            bus->detach(deviceImpl);
            deviceImpl = function->attachDevice(Mode::runTime);
            zeltest::runMessageLoopFor(50);
            connectedInside = windows().isDeviceConnected();
        });
    checkForUpdates();
    ASSERT_TRUE(checkEnded());
    EXPECT_FALSE(connectedInside) << "the arrival waits for the check";

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return windows().getQuorvelInterface() != nullptr; }));
    EXPECT_EQ(windows().getConnectedDevice(), deviceImpl->getDevice());
    // The windows recorded when the check closed them open again.
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr; }));
    EXPECT_TRUE(dialogues.boxes.empty());
    expectNothingLeft();
}

} // namespace
} // namespace shelltest

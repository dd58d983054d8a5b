/*
 * Exercises the application object and its handling of later launches against a simulated USB bus.
 * The HandOverTest cases pass command lines to handleSecondLaunch on a test host, then look at the
 * open windows, the quit requests and the style. The ApplicationTest cases build a real
 * ConsoleApplication instead and take it through start-up, a refused quit and shutdown, or rewrite
 * saved states without any application. Saved state links the steps: what one call records is read
 * back through SaveRestore or decides which windows reopen.
 */
#include "ScopedStandaloneApplication.h"
#include "ShellTestSupport.h"

#include "app/ConsoleApplication.h"
#include "app/NoDeviceWindow.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace shelltest
{
namespace
{

using quorvel::ConsoleApplication;
using HandOverTest = ShellFixture;

// Gives false both for a window recorded as closed and for one with no record at all. The id is
// compared as text, as XML attributes hold it.
bool savedOpen(const juce::XmlElement& gui, int id)
{
    auto* windows = gui.getChildByName("windows");
    auto* entry = windows != nullptr ? windows->getChildByAttribute("id", juce::String(id)) : nullptr;
    return entry != nullptr && entry->getBoolAttribute("window-open");
}

TEST_F(HandOverTest, EachSecondLaunchDoesWhatItsCommandLineAsks)
{
    bus->attach(SimulatedProduct::zel16);
    start();

    // Each row starts from the same record, with the system panel open and the mixer closed. From
    // there "-hide -exitall" reopens just the panel, while the empty line brings up the mixer too.
    struct Case
    {
        const char* line;
        bool windowsOpenBefore;
        std::vector<VyxTypes::GUI_WINDOW_ID> openAfter;
        int quits;
    };
    const Case cases[] = {
        {"-hide", true, {}, 0},
        {"-hide", false, {}, 0},
        {"-hide -exitall", false, {VyxTypes::SYSTEM_PANEL_WINDOW}, 0},
        {"", false, {VyxTypes::MAIN_WINDOW, VyxTypes::SYSTEM_PANEL_WINDOW}, 0},
        {"-exitall", false, {}, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Recorded: the system panel open, the mixer closed.
        windows().closeGui();
        // Everything has just been closed, so the toggle can only open the panel.
        windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
        windows().saveState(false);
        // Closed with the rest, as "Close" closes them: the record stands (a window closed by
        // itself is recorded closed).
        if (!c.windowsOpenBefore)
            windows().closeGui();
        // The host serves all rows, so the count must start again at zero. The log capture begins
        // after the setup for the same reason: it should hold what the launch itself writes.
        host.quitRequests = 0;
        zeltest::LogCapture log;

        ConsoleApplication::handleSecondLaunch(c.line, host);
        // "-hide" goes through the command manager asynchronously.
        zeltest::runMessageLoopUntil(
            [&] { return windows().getNumOpenWindows() == static_cast<int>(c.openAfter.size()); });

        EXPECT_TRUE(log.contains("Second launch: \"" + juce::String(c.line) + "\""));
        EXPECT_EQ(host.quitRequests, c.quits);
        // The result of the wait above is not checked; a time-out shows up here as a wrong count.
        EXPECT_EQ(windows().getNumOpenWindows(), static_cast<int>(c.openAfter.size()));
        for (auto id : c.openAfter)
            EXPECT_NE(windows().getWindow(id), nullptr) << id;
        if (c.windowsOpenBefore)
            EXPECT_TRUE(savedOpen(*savedGui(SimulatedProduct::zel16), VyxTypes::SYSTEM_PANEL_WINDOW))
                << "the state is saved before the windows close";
    }
}

TEST_F(HandOverTest, AnEmptySecondLaunchWithoutADeviceShowsTheNoDeviceWindow)
{
    start();
    // The window goes away only once messages have run. Without the wait below, the launch could
    // find the old window and the test would not show that a new one is made.
    windows().getNoDeviceWindow()->closeButtonPressed();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return windows().getNoDeviceWindow() == nullptr; }));

    ConsoleApplication::handleSecondLaunch("", host);
    ASSERT_NE(windows().getNoDeviceWindow(), nullptr);
    EXPECT_TRUE(windows().getNoDeviceWindow()->isShowing());
}

// No menu offers a style switch while the product accepts only its own style: a long run on the
// simulated interface switches through a later launch, and only there.
TEST_F(HandOverTest, OnTheSimulatedInterfaceALaterLaunchSwitchesTheStyle)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    ASSERT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_ZEL);

    struct Case
    {
        const char* line;
        const char* simulated;
        VyxTypes::GUI_STYLE style;
    };
    // The rows build on one another, so their order matters. The second switches to classic and
    // the third to modern; the last two expect modern to stay, which shows that they switched
    // nothing. The row with "-hide" also still expects the main window, so the combined line does
    // not hide it.
    const Case cases[] = {
        {"--gui-type=classic", "", VyxTypes::GUI_STYLE_ZEL},
        {"--gui-type=classic", "zel16", VyxTypes::GUI_STYLE_CLASSIC},
        {"--gui-type=modern", "zel16", VyxTypes::GUI_STYLE_MODERN},
        {"--gui-type=classic -hide", "zel16", VyxTypes::GUI_STYLE_MODERN},
        {"--gui-type=zel", "zel16", VyxTypes::GUI_STYLE_MODERN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.line) + " with ZEL_SIMULATED_DEVICE=" + c.simulated);
        // Lives for one pass of the loop, so each row runs with its own value of the variable.
        const zeltest::ScopedEnvironment simulated(UacLib::UsbDevices::simulatedDeviceVariable, c.simulated);
        ConsoleApplication::handleSecondLaunch(c.line, host);
        EXPECT_EQ(windows().getGuiStyle(), c.style);
        // The windows that were open come back in the style.
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    }
}

/** An application object on the simulated bus, without the test host in its way. A framework
    assertion fails the test. */
class ApplicationTest : public zeltest::AssertionFreeTest
{
protected:
    ApplicationTest() { bus = installSimulatedBus(); }
    // A destructor's body runs before the members are destroyed, so the USB device singleton goes
    // while the configuration folder, the platform and the dialogues still exist.
    ~ApplicationTest() override { UacLib::UsbDevices::deleteInstance(); }

    // Declared first, so it is built before the other members and destroyed after them.
    ScopedStandaloneApplication<ConsoleApplication> standalone;
    zeltest::TemporaryConfigHome configHome;
    quorvel::RecordingShellPlatform platform;
    ScriptedDialogues dialogues;
    UacLib::SimulatedUsbBus* bus = nullptr;
};

TEST_F(ApplicationTest, ShutDownToleratesWhatStartUpNeverBuiltAndEveryLinkToTheAnnouncerIsNullSafe)
{
    EXPECT_EQ(ConsoleApplication::getApp(), nullptr);
    EXPECT_EQ(quorvel::ShellHost::getCurrent(), nullptr);
    EXPECT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);
    EXPECT_EQ(quorvel::ShellHost::getCurrentCommandManager(), nullptr);

    {
        // The inner scope destroys the application before the last check, which needs getApp() to
        // be null again.
        ConsoleApplication application;
        EXPECT_EQ(ConsoleApplication::getApp(), &application);
        EXPECT_EQ(quorvel::ShellHost::getCurrent(), &application);
        EXPECT_EQ(quorvel::ShellHost::getCurrentWindowManager(), nullptr);
        EXPECT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);
        // initialise() has not been called, so these three run with no window manager in place.
        application.suspended();
        application.resumed();
        application.shutdown();
    }
    EXPECT_EQ(ConsoleApplication::getApp(), nullptr);
}

TEST_F(ApplicationTest, StartsTheShellAndARefusedQuitStillSavesTheState)
{
    bus->attach(SimulatedProduct::zel16);
    ConsoleApplication application;
    application.initialise({});
    EXPECT_EQ(platform.count("checkAccessPermissions"), 1);
    EXPECT_EQ(platform.count("registerHotKeys"), 1);
    auto* windows = application.getWindowManager();
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(windows->getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_NE(application.getCommandManager()->getCommandForID(WindowManager::closeWindows), nullptr);
    // No state file exists yet, so the state read after the quit request must have been written by
    // that request.
    EXPECT_FALSE(juce::File(SaveRestore::getStateFilePath(ZelRackDefinition)).exists());

    // An open modal component is what makes the application refuse the quit. It leaves the modal
    // state again before the test goes on to shut down.
    juce::Component box;
    box.enterModalState(false);
    application.systemRequestedQuit();
    box.exitModalState(0);

    auto gui = SaveRestore::getGuiElementFromPreviousState(ZelRackDefinition);
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(savedOpen(*gui, VyxTypes::MAIN_WINDOW));
    EXPECT_NE(application.getWindowManager(), nullptr) << "the quit was refused";

    // The refused quit left both managers alive; shutdown() is what takes them down.
    application.shutdown();
    EXPECT_EQ(application.getWindowManager(), nullptr);
    EXPECT_EQ(application.getCommandManager(), nullptr);
}

TEST_F(ApplicationTest, GuiTypeIsRewrittenOnlyForProductsWithASavedGui)
{
    auto gui = std::make_unique<juce::XmlElement>("gui");
    gui->setAttribute("gui-type", "zel");
    auto device = std::make_unique<juce::XmlElement>("device");
    device->setAttribute("kept", "yes");
    // release() gives up both elements, so the test must not touch them after this call.
    ASSERT_TRUE(SaveRestore::saveToStateFile(device.release(), gui.release(), zel8Definition));

    // Runs without an application object, working on the saved states alone. Only the product
    // saved above has one, so its type changes from "zel" to "modern" and its device element must
    // come through untouched.
    ConsoleApplication::setAllGuiTypes("modern");

    EXPECT_EQ(SaveRestore::getGuiElementFromPreviousState(zel8Definition)->getStringAttribute("gui-type"),
              "modern");
    EXPECT_EQ(SaveRestore::getDeviceElementFromPreviousState(zel8Definition)->getStringAttribute("kept"),
              "yes");
    // Products with no saved state must still have none: the rewrite may not create entries for
    // them.
    EXPECT_EQ(SaveRestore::getGuiElementFromPreviousState(ZelRackDefinition), nullptr);
    EXPECT_EQ(SaveRestore::getGuiElementFromPreviousState(zel4ProductDefinition), nullptr);
}

} // namespace
} // namespace shelltest

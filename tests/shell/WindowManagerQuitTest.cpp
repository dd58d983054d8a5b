/*
 * Drives an application object through the ways it can be asked to quit and counts the requests
 * that reach requestQuit. The fixture supplies a simulated USB bus, a recording platform and
 * scripted dialogues, while each test builds its own application. Where windows matter, the order
 * is attach a product, initialise, ask, check, then shutdown. One test leaves out initialise to
 * cover the state without a window manager, and the last looks at the update manager after
 * start-up instead of quitting.
 */
#include "ScopedStandaloneApplication.h"
#include "ShellTestSupport.h"

#include "app/ConsoleApplication.h"
#include "support/LogCapture.h"

namespace shelltest
{
namespace
{

/** The application object with its quit counted instead of ending the test's message loop. */
class QuitCountingApplication : public quorvel::ConsoleApplication
{
public:
    void requestQuit() override { ++quits; }
    // Counts calls rather than noting a flag, so a path that asked twice would show as 2 and one
    // held back as 0.
    int quits = 0;
};

class QuitRoutingTest : public zeltest::AssertionFreeTest
{
protected:
    QuitRoutingTest() { bus = installSimulatedBus(); }
    // This body runs before the members are destroyed, so the device instance goes while the
    // platform, dialogues and configuration home still exist.
    ~QuitRoutingTest() override { UacLib::UsbDevices::deleteInstance(); }

    ScopedStandaloneApplication<QuitCountingApplication> standalone;
    zeltest::TemporaryConfigHome configHome;
    quorvel::RecordingShellPlatform platform;
    ScriptedDialogues dialogues;
    // Not deleted by the fixture. It is set in the constructor body, once all the members have
    // been built.
    UacLib::SimulatedUsbBus* bus = nullptr;
};

TEST_F(QuitRoutingTest, EveryQuitPathQuitsAtOnceWithoutAFirmwareUpdate)
{
    struct Case
    {
        const char* name;
        std::function<void(QuitCountingApplication&)> ask;
    };
    const Case cases[] = {
        {"Quit command",
         [](QuitCountingApplication& application)
         {
             application.getCommandManager()->invokeDirectly(WindowManager::quitApplication, false);
         }},
        {"second launch with -exitall",
         [](QuitCountingApplication& application)
         {
             quorvel::ConsoleApplication::handleSecondLaunch("-exitall", application);
         }},
        {"SIGTERM",
         [](QuitCountingApplication& application)
         {
             application.systemRequestedQuit();
         }},
        {"the X display gone",
         [](QuitCountingApplication& application)
         {
             application.displayLost();
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bus->attach(SimulatedProduct::zel16);
        // A new application for each case starts the count at 0, so the expected value is 1 every
        // time and not a running total.
        QuitCountingApplication application;
        application.initialise({});
        ASSERT_NE(application.getWindowManager(), nullptr);
        // Made only after initialise, since the check below concerns what the quit request logs,
        // not start-up.
        zeltest::LogCapture log;

        c.ask(application);

        EXPECT_EQ(application.quits, 1);
        EXPECT_FALSE(application.getWindowManager()->isQuitDeferred());
        EXPECT_FALSE(log.mentions("Quit deferred"));
        // The overridden requestQuit ends nothing, so the test shuts the application down itself
        // before the product is detached for the next case.
        application.shutdown();
        bus->detachAll();
    }
}

// A menu that is down is modal to the framework, so a quit from outside (SIGTERM at a logout,
// "-exitall") used to be refused as if a question were open. The menu goes and the quit goes on;
// a message box still holds it back.
TEST_F(QuitRoutingTest, AMenuThatIsDownIsDismissedAndHoldsNoQuitBackWhileABoxDoes)
{
    struct Case
    {
        const char* name;
        bool box;
        std::function<void(QuitCountingApplication&)> ask;
        // Expected count after one request: 0 where the quit is held back, 1 where it goes
        // through.
        int quits;
    };
    const auto sigterm = [](QuitCountingApplication& application)
    {
        application.systemRequestedQuit();
    };
    const auto exitAll = [](QuitCountingApplication& application)
    {
        quorvel::ConsoleApplication::handleSecondLaunch("-exitall", application);
    };
    // Nobody can answer a box once the display has gone.
    const auto displayGone = [](QuitCountingApplication& application)
    {
        application.displayLost();
    };
    const Case cases[] = {{"SIGTERM with a menu down", false, sigterm, 1},
                          {"-exitall with a menu down", false, exitAll, 1},
                          {"SIGTERM with a box open", true, sigterm, 0},
                          {"the X display gone with a box open", true, displayGone, 1}};

    bus->attach(SimulatedProduct::zel16);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuitCountingApplication application;
        application.initialise({});
        ASSERT_NE(application.getWindowManager(), nullptr);

        juce::Component box;
        // The box turns modal before the menu, leaving the menu on top. With a box the modal count
        // goes from 2 to 1 when the quit is asked, without one from 1 to 0.
        if (c.box)
            box.enterModalState(false);
        auto* window = application.getWindowManager()->getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(window, nullptr);
        // Starts at -1 because 0 means dismissed and 1 is the item's id. The callback shares
        // ownership, so the value outlives this scope if an assertion leaves early.
        auto menuResult = std::make_shared<int>(-1);
        juce::PopupMenu menu;
        menu.addItem(1, "Item");
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(window),
                           [menuResult](int result) { *menuResult = result; });
        ASSERT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), c.box ? 2 : 1);

        c.ask(application);
        EXPECT_EQ(application.quits, c.quits);
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), c.box ? 1 : 0)
            << "the menu went at once";
        // The menu stops being modal at once, but its callback arrives through the message loop,
        // which has to run before the result can be read.
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return *menuResult != -1; }));
        EXPECT_EQ(*menuResult, 0) << "dismissed, nothing chosen";

        if (c.box)
            box.exitModalState(0);
        application.shutdown();
        // Delivers what this case has posted while its box and menu still exist, so none of it
        // runs during the next case.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
    }
}

// Without initialise there is no window manager to decide, so each of the two requests goes
// straight to requestQuit: 1 + 1 = 2.
TEST_F(QuitRoutingTest, WithoutAWindowManagerTheHostQuitsItself)
{
    QuitCountingApplication application;
    application.systemRequestedQuit();
    quorvel::ConsoleApplication::handleSecondLaunch("-exitall", application);
    EXPECT_EQ(application.quits, 2);
}

TEST_F(QuitRoutingTest, TheUpdateManagerIsSetUpOnThePlaceholderFeedWithoutACheck)
{
    QuitCountingApplication application;
    application.initialise({});
    auto* updates = application.getUpdateManager();
    ASSERT_NE(updates, nullptr);
    EXPECT_EQ(updates->getUpdater().getFeedURL(),
              "https://updates.quorvel.example/components/vyx-app-mac/appcast");
    EXPECT_EQ(updates->getStatus(), UpdateManager::noResult);
    // Gives a check queued during start-up time to run; reading the status only before this could
    // miss it.
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(updates->getStatus(), UpdateManager::noResult) << "nothing asked the feed";
    application.shutdown();
}

} // namespace
} // namespace shelltest

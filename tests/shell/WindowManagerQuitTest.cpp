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
    int quits = 0;
};

class QuitRoutingTest : public zeltest::AssertionFreeTest
{
protected:
    QuitRoutingTest() { bus = installSimulatedBus(); }
    ~QuitRoutingTest() override { UacLib::UsbDevices::deleteInstance(); }

    ScopedStandaloneApplication<QuitCountingApplication> standalone;
    zeltest::TemporaryConfigHome configHome;
    quorvel::RecordingShellPlatform platform;
    ScriptedDialogues dialogues;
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
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        bus->attach(SimulatedProduct::zel16);
        QuitCountingApplication application;
        application.initialise({});
        ASSERT_NE(application.getWindowManager(), nullptr);
        zeltest::LogCapture log;

        c.ask(application);

        EXPECT_EQ(application.quits, 1);
        EXPECT_FALSE(application.getWindowManager()->isQuitDeferred());
        EXPECT_FALSE(log.mentions("Quit deferred"));
        application.shutdown();
        bus->detachAll();
    }
}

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
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(updates->getStatus(), UpdateManager::noResult) << "nothing asked the feed";
    application.shutdown();
}

} // namespace
} // namespace shelltest

/*
 * Checks how a second launch passes its command line to the instance already running, and how quit
 * signals become quit requests. The first process holds a lock and a socket in a runtime folder; a
 * later one sends its joined arguments there and reports an exit code instead of running. Signals
 * are caught at once but held until delivery is started. In both cases the message loop makes the
 * last step to the application object, so the tests run the loop before they look at what a
 * recording application received.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>

#include <sys/stat.h>

#include <juce_events/juce_events.h>

#include "ScopedStandaloneApplication.h"
#include "app/platform/ApplicationProcess.h"
#include "app/platform/HandOverMessage.h"
#include "app/platform/QuitSignals.h"
#include "app/platform/RuntimeFolder.h"
#include "support/AssertionFreeTest.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"

namespace
{

using quorvel::ApplicationProcess;
using quorvel::QuitSignals;

/** An application object that records what reaches it. */
class RecordingApplication : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "recording"; }
    const juce::String getApplicationVersion() override { return "0"; }
    // Keeps the framework's own single-instance check out of the way in initialiseApp(), so
    // command lines arrive only through the process under test.
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted(const juce::String& commandLine) override { handedOver.add(commandLine); }
    void systemRequestedQuit() override { ++quitRequests; }
    void suspended() override {}
    void resumed() override {}
    void unhandledException(const std::exception*, const juce::String&, int) override {}

    juce::StringArray handedOver;
    int quitRequests = 0;
};

struct ApplicationProcessFixture : public zeltest::AssertionFreeTest
{
    // Owner-only access, set before any launch uses the folder.
    void SetUp() override { ::chmod(temporary.folder.getFullPathName().toRawUTF8(), 0700); }

    /** A later launch, run on a helper thread while this one's message loop answers; it waits for
        the answer as long as a test waits for anything. */
    std::unique_ptr<ApplicationProcess> launchAgain(const juce::StringArray& arguments,
                                                    int timeoutMs = zeltest::defaultTimeoutMs)
    {
        // The constructor blocks until it is answered, and the answer comes from this thread's
        // message loop, so it needs a thread of its own. The arguments are copied into the task;
        // the folder is reached through the fixture, which outlives it.
        auto launch = std::async(
            std::launch::async,
            [=] { return std::make_unique<ApplicationProcess>(arguments, temporary.folder, timeoutMs); });
        // The limit lies beyond the launch's own, so the launch gives up first. With 300 ms it has
        // failed by itself long before this wait ends, and its report can be read.
        zeltest::runMessageLoopUntil(
            [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            timeoutMs + zeltest::defaultTimeoutMs);
        // If the wait above ran out, this still blocks until the constructor returns.
        return launch.get();
    }

    shelltest::ScopedStandaloneApplication<RecordingApplication> standalone;
    zeltest::TemporaryFolder temporary{"zel-process"};
    zeltest::LogCapture log;
};

TEST_F(ApplicationProcessFixture, ALaterLaunchHandsItsCommandLineToTheRunningApplication)
{
    ApplicationProcess first({"--preset", "a.xml"}, temporary.folder, 2000);
    ASSERT_TRUE(first.shouldRun());
    first.attachToMessageLoop();
    RecordingApplication application;
    application.initialiseApp();

    // The empty launch counts too and must arrive as an empty string, and the path with a space
    // must arrive in quotes.
    const juce::StringArray launches[] = {
        {"-hide"}, {}, {"-hide", "-exitall"}, {"--preset", "/tmp/my presets/a.xml"}};
    juce::StringArray expected;
    for (const auto& arguments : launches)
    {
        const auto later = launchAgain(arguments);
        EXPECT_FALSE(later->shouldRun());
        EXPECT_EQ(later->getExitCode(), 0);
        EXPECT_EQ(later->getReport(), "");
        expected.add(quorvel::HandOverMessage::joinArguments(arguments));
    }
    // A launch can be answered before its command line has reached the application, so the count
    // is awaited separately.
    EXPECT_TRUE(
        zeltest::runMessageLoopUntil([&] { return application.handedOver.size() == expected.size(); }));
    // Compared with literals, not with expected, whose entries come from joinArguments() and would
    // repeat any mistake in it.
    EXPECT_EQ(application.handedOver,
              (juce::StringArray{"-hide", "", "-hide -exitall", "--preset \"/tmp/my presets/a.xml\""}));
}

TEST(ApplicationProcess, ArgumentsAreReadAsUtf8AfterTheProgramName)
{
    // The bytes c3 a9 are é in UTF-8. The closing null pointer is not part of the count of 3
    // passed below.
    const char* argv[] = {"/usr/bin/ZEL", "--preset", "/tmp/\xc3\xa9t\xc3\xa9 live.xml", nullptr};
    const auto arguments = ApplicationProcess::argumentsFrom(3, argv);
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[1], juce::String::fromUTF8("/tmp/\xc3\xa9t\xc3\xa9 live.xml"));
    EXPECT_EQ(quorvel::HandOverMessage::joinArguments(arguments),
              juce::String::fromUTF8("--preset \"/tmp/\xc3\xa9t\xc3\xa9 live.xml\""));
    // A count of 1 covers the program name alone, which is dropped.
    EXPECT_TRUE(ApplicationProcess::argumentsFrom(1, argv).isEmpty());
}

TEST_F(ApplicationProcessFixture, AHandOverWaitsUntilTheApplicationHasStarted)
{
    ApplicationProcess first({}, temporary.folder, 2000);
    first.attachToMessageLoop();
    RecordingApplication application;

    // The application object exists but initialiseApp() has not been called. The later launch is
    // answered all the same and can end; the message stays with the first process.
    EXPECT_EQ(launchAgain({"-hide"})->getExitCode(), 0) << "answered while still starting";
    // Long enough for several retries, none of which may deliver the message early.
    zeltest::runMessageLoopFor(4 * ApplicationProcess::startUpRetryMs);
    EXPECT_TRUE(application.handedOver.isEmpty());

    application.initialiseApp();
    EXPECT_TRUE(
        zeltest::runMessageLoopUntil([&] { return application.handedOver == juce::StringArray{"-hide"}; }));
}

TEST_F(ApplicationProcessFixture, WithNoApplicationObjectAHandOverIsOnlyLogged)
{
    ApplicationProcess first({}, temporary.folder, 2000);
    first.attachToMessageLoop();
    // No application object is made in this test. The later launch still succeeds, since its
    // message was taken; what becomes of it is the first process's concern.
    EXPECT_EQ(launchAgain({"-exitall"})->getExitCode(), 0);
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return log.contains("Hand-over ignored, the application is not running: -exitall"); }));
}

TEST_F(ApplicationProcessFixture, AnInstanceThatDoesNotAnswerGivesOneLineAndAFailure)
{
    ApplicationProcess first({}, temporary.folder, 2000);
    // Never attached: the lock is held, but nobody reads the socket.
    const auto later = launchAgain({"-hide"}, 300);
    EXPECT_FALSE(later->shouldRun());
    EXPECT_NE(later->getExitCode(), 0);
    // The time in the report is the limit given to this launch, not a fixed text.
    EXPECT_EQ(later->getReport(), "ZEL is already running but did not answer within 300 ms.");
    EXPECT_FALSE(later->getReport().containsChar('\n'));

    // Nobody reads the socket here either, so the report has to name the length as the reason and
    // not the missing answer.
    const auto huge = launchAgain({juce::String::repeatedString("x", 70000)}, 300);
    EXPECT_NE(huge->getExitCode(), 0);
    EXPECT_TRUE(huge->getReport().contains("too long")) << huge->getReport();
}

TEST_F(ApplicationProcessFixture, TheNextLaunchRunsOnceTheFirstHasEnded)
{
    // Held by pointer so that the test decides when the first instance ends.
    auto first = std::make_unique<ApplicationProcess>(juce::StringArray(), temporary.folder, 2000);
    ASSERT_TRUE(first->shouldRun());
    EXPECT_TRUE(temporary.folder.getChildFile(quorvel::RuntimeFolder::socketFileName).exists());
    first.reset();
    // The socket file lives exactly as long as its owner; one left behind would point later
    // launches at nobody.
    EXPECT_FALSE(temporary.folder.getChildFile(quorvel::RuntimeFolder::socketFileName).exists());

    const ApplicationProcess next({"-hide"}, temporary.folder, 300);
    EXPECT_TRUE(next.shouldRun());
}

TEST_F(ApplicationProcessFixture, WithoutAFolderTheApplicationRunsAlone)
{
    ApplicationProcess alone({}, juce::File(), 300);
    EXPECT_TRUE(alone.shouldRun());
    // With no folder there is nowhere to listen, yet the call must go through without an
    // assertion.
    alone.attachToMessageLoop();
}

/** Quit signals reach the application; nothing else happens to the process. */
struct QuitSignalsFixture : public zeltest::AssertionFreeTest
{
    // Does nothing; its address is what counts, as a test compares it with the installed handler
    // to see that the old one was put back.
    static void marker(int) {}

    static constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};

    void SetUp() override
    {
        // Under nohup the hang-up would be ignored; these cases start from handlers of their own.
        for (const int signalNumber : quitSignals)
            std::signal(signalNumber, marker);
    }

    // Signal handlers belong to the whole process, so later tests must not inherit these. Each
    // QuitSignals is a local of its test and is gone by now, so it cannot undo the reset.
    void TearDown() override
    {
        for (const int signalNumber : quitSignals)
            std::signal(signalNumber, SIG_DFL);
    }

    shelltest::ScopedStandaloneApplication<RecordingApplication> standalone;
    zeltest::LogCapture log;
};

TEST_F(QuitSignalsFixture, EachSignalBecomesAQuitRequestOnTheMessageThread)
{
    RecordingApplication application;
    QuitSignals signals;
    ASSERT_TRUE(signals.isCatching(SIGTERM));
    ASSERT_TRUE(signals.isCatching(SIGHUP));

    // Caught before the message loop is attached: it waits.
    std::raise(SIGTERM);
    // raise() returns only after the handler has run, so a count of 0 shows that the handler
    // itself does not call the application.
    EXPECT_EQ(application.quitRequests, 0);
    signals.start(&ApplicationProcess::deliverQuitRequest);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return application.quitRequests == 1; }));
    EXPECT_TRUE(log.contains("Quit requested by SIGTERM"));

    std::raise(SIGHUP);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return application.quitRequests == 2; }));
    EXPECT_TRUE(log.contains("Quit requested by SIGHUP"));

    // A burst of one signal asks once.
    for (int i = 0; i < 5; ++i)
        std::raise(SIGTERM);
    // The loop does not run between the five raises, so they are all pending together and add one
    // request: 2 + 1 = 3.
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return application.quitRequests == 3; }));
    // The wait above ends at the first request; this gives any surplus one time to arrive before
    // the count is checked again.
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(application.quitRequests, 3);
}

// The framework's message manager puts a handler of its own on SIGINT once it starts, after the
// signals were taken; that one ends the message loop at once, past every quit the shell would
// hold back. Ctrl+C must come the same way as the others.
TEST_F(QuitSignalsFixture, CtrlCIsTakenBackFromAHandlerInstalledBeforeTheLoopIsAttached)
{
    // Static because a lambda used as a signal handler cannot capture, and reset below because it
    // keeps its value if the test is repeated in one process.
    static std::atomic<int> frameworkBreaks{0};
    frameworkBreaks = 0;
    RecordingApplication application;
    QuitSignals signals;
    ASSERT_TRUE(signals.isCatching(SIGINT));
    // Replaces the handler that QuitSignals has just installed, as the framework does. start() has
    // to take the signal back, or the raise below would be counted here.
    std::signal(SIGINT, [](int) { ++frameworkBreaks; });

    signals.start(&ApplicationProcess::deliverQuitRequest);
    std::raise(SIGINT);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return application.quitRequests == 1; }));
    EXPECT_TRUE(log.contains("Quit requested by SIGINT"));
    EXPECT_EQ(frameworkBreaks.load(), 0);
}

TEST_F(QuitSignalsFixture, HandlersGoBackAndNothingIsDeliveredOnceTheyAreGone)
{
    int delivered = 0;
    {
        QuitSignals signals;
        signals.start([&](int) { ++delivered; });
        std::raise(SIGHUP);
        // Destroyed with the signal still in the pipe: it must reach nobody.
    }
    // Runs the loop after the destructor, so that a delivery left in the queue would show.
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(delivered, 0);

    for (const int signalNumber : quitSignals)
    {
        // A null new action makes sigaction() only report the current one. The keyword struct is
        // needed because the function has the same name.
        struct sigaction current
        {
        };
        ::sigaction(signalNumber, nullptr, &current);
        EXPECT_EQ(current.sa_handler, &QuitSignalsFixture::marker) << signalNumber;
    }

    // Only one set of handlers at a time.
    QuitSignals first;
    const QuitSignals second;
    // The second set must leave the first in charge and say that it catches nothing itself.
    EXPECT_TRUE(first.isCatching(SIGTERM));
    EXPECT_FALSE(second.isCatching(SIGTERM));
}

TEST_F(QuitSignalsFixture, AHangUpIgnoredAtStartStaysIgnored)
{
    // Replaces the handler from SetUp() before the signals are taken, which is the state nohup
    // leaves. The choice is made for each signal, so SIGTERM is still caught.
    std::signal(SIGHUP, SIG_IGN);
    const QuitSignals signals;
    EXPECT_FALSE(signals.isCatching(SIGHUP));
    EXPECT_TRUE(signals.isCatching(SIGTERM));
}

TEST(ApplicationProcess, AQuitSignalWithoutAnApplicationObjectIsHarmless)
{
    zeltest::LogCapture log;
    // Called directly, with no signal raised and no application object made: the request is logged
    // and has nowhere else to go.
    ApplicationProcess::deliverQuitRequest(SIGTERM);
    EXPECT_TRUE(log.contains("Quit requested by SIGTERM"));
}

} // namespace

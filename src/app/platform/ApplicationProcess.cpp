/*
 * Decides during construction whether this process runs the application or passes its command line
 * to the instance that already does. Both constructors go through claim(), which takes the lock
 * and then either listens on the socket or sends to it, leaving the verdict in run, exitCode and
 * report. A process that runs calls attachToMessageLoop() next. From then on hand-overs and
 * signals go to the static deliver functions, which look the application object up afresh on each
 * call and so hold no pointer to this object.
 */
#include "app/platform/ApplicationProcess.h"

#include <csignal>

#include <juce_events/juce_events.h>

#include "app/platform/HandOverClient.h"
#include "app/platform/HandOverMessage.h"
#include "app/platform/HandOverServer.h"
#include "app/platform/InstanceLock.h"
#include "app/platform/QuitSignals.h"
#include "app/platform/RuntimeFolder.h"

namespace quorvel
{

namespace
{

constexpr const char* applicationName = "ZEL";

juce::String signalName(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    // Any other number is spelled out, so 10 gives "signal 10".
    default:
        return "signal " + juce::String(signalNumber);
    }
}

} // namespace

ApplicationProcess::ApplicationProcess(const juce::StringArray& arguments)
{
    juce::String problem;
    const auto folder = RuntimeFolder::locate(problem);
    if (folder == juce::File())
        juce::Logger::writeToLog("Another instance cannot be detected: " + problem);
    // An empty folder is passed on as well: claim() still sets up the quit signals, then returns
    // with run left true.
    claim(arguments, folder, HandOverClient::defaultTimeoutMs);
}

ApplicationProcess::ApplicationProcess(const juce::StringArray& arguments, const juce::File& folder,
                                       int handOverTimeoutMs)
{
    claim(arguments, folder, handOverTimeoutMs);
}

ApplicationProcess::~ApplicationProcess()
{
    // The socket goes before the lock: once the lock is free, another process may bind the path.
    server.reset();
    lock.reset();
}

void ApplicationProcess::claim(const juce::StringArray& arguments, const juce::File& folder,
                               int handOverTimeoutMs)
{
    // A quit asked for while starting up waits in the pipe instead of killing us half-built.
    signals = std::make_unique<QuitSignals>();

    // Without a folder there is neither lock nor socket, so server stays null and the process runs
    // unguarded.
    if (folder == juce::File())
        return;

    lock = std::make_unique<InstanceLock>(folder.getChildFile(RuntimeFolder::lockFileName));
    const auto socketFile = folder.getChildFile(RuntimeFolder::socketFileName);

    switch (lock->getOutcome())
    {
    case InstanceLock::Outcome::acquired:
    {
        juce::String problem;
        server = HandOverServer::listenAt(socketFile, problem);
        // A failed listen does not give the lock back: this process remains the one instance, and
        // later launches still find the lock held.
        if (server == nullptr)
            juce::Logger::writeToLog("Later launches cannot hand over their command line: " + problem);
        return;
    }

    case InstanceLock::Outcome::failed:
        juce::Logger::writeToLog("Another instance cannot be detected: " + lock->getProblem());
        lock.reset();
        return;

    // The one outcome that goes on below the switch; the other two have returned with run still
    // true.
    case InstanceLock::Outcome::heldElsewhere:
        break;
    }

    // The send below can block for the whole timeout, so the lock object and the signal handling
    // are let go before it, not kept through the wait.
    run = false;
    lock.reset();
    signals.reset();

    switch (HandOverClient::send(socketFile, HandOverMessage::joinArguments(arguments), handOverTimeoutMs))
    {
    case HandOverClient::Result::delivered:
        exitCode = 0;
        break;
    case HandOverClient::Result::tooLong:
        exitCode = 1;
        report = juce::String(applicationName) +
                 " is already running; this command line is too long to hand to it (at most " +
                 juce::String(static_cast<int>(HandOverMessage::maximumCommandLineSize)) + " bytes).";
        break;
    case HandOverClient::Result::noAnswer:
        exitCode = 1;
        // Whole seconds are shown as such: 10000 gives "10 s.", while 1500 leaves a remainder of
        // 500 and gives "1500 ms."
        report = juce::String(applicationName) + " is already running but did not answer within " +
                 (handOverTimeoutMs % 1000 == 0 ? juce::String(handOverTimeoutMs / 1000) + " s."
                                                : juce::String(handOverTimeoutMs) + " ms.");
        break;
    }
}

void ApplicationProcess::attachToMessageLoop()
{
    // server is null when there was no folder, no lock or no listening socket, and also after a
    // hand-over; signals is null only after a hand-over.
    if (server != nullptr)
        server->start(&ApplicationProcess::deliverHandOver);
    if (signals != nullptr)
        signals->start(&ApplicationProcess::deliverQuitRequest);
}

juce::StringArray ApplicationProcess::argumentsFrom(int argc, const char* const* argv)
{
    juce::StringArray arguments;
    // Starts at 1 to skip the program's name; an argc of 0 or 1 gives an empty array.
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String(juce::CharPointer_UTF8(argv[i])));
    return arguments;
}

void ApplicationProcess::deliverHandOver(const juce::String& commandLine)
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (application == nullptr || messageManager == nullptr || messageManager->hasStopMessageBeenSent())
    {
        juce::Logger::writeToLog("Hand-over ignored, the application is not running: " + commandLine);
        return;
    }

    // The framework hands launches over only once initialise has returned; so do we.
    if (application->isInitialising())
    {
        // The line is captured by value because the caller's string may be gone when the timer
        // fires. Each retry repeats the checks above, so an application that quits in the meantime
        // gets a log entry instead of a call.
        juce::Timer::callAfterDelay(startUpRetryMs, [commandLine] { deliverHandOver(commandLine); });
        return;
    }

    // An empty line is passed on too: that is what a launch without arguments produces.
    application->anotherInstanceStarted(commandLine);
}

void ApplicationProcess::deliverQuitRequest(int signalNumber)
{
    juce::Logger::writeToLog("Quit requested by " + signalName(signalNumber));
    // Null before the application object exists and after it is gone; the request is then only
    // logged.
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

} // namespace quorvel

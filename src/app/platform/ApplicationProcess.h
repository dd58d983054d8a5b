#pragma once

#include <memory>

#include <juce_core/juce_core.h>

namespace quorvel
{

class HandOverServer;
class InstanceLock;
class QuitSignals;

/** The process around the application object: one instance per user. The first process takes
    the per-user lock and listens for later launches; a later one hands its command line over
    and ends. SIGTERM, SIGHUP and SIGINT, and each hand-over, reach the running application object on
    the message thread (`systemRequestedQuit`, `anotherInstanceStarted`). */
class ApplicationProcess
{
public:
    static constexpr int startUpRetryMs = 50;

    /** Claims the instance in the user's runtime folder, or hands the arguments to its holder.
        When no private folder or lock can be had, the process runs without the guarantee and
        says so in the log. */
    explicit ApplicationProcess(const juce::StringArray& arguments);

    /** The same, in a given (private) folder and with a given wait for the answer. */
    ApplicationProcess(const juce::StringArray& arguments, const juce::File& folder, int handOverTimeoutMs);

    ~ApplicationProcess();

    ApplicationProcess(const ApplicationProcess&) = delete;
    ApplicationProcess& operator=(const ApplicationProcess&) = delete;

    /** True when this process runs the application; false when it handed over (or tried to). */
    bool shouldRun() const { return run; }
    /** The exit code of a process that does not run: 0 once the running instance has the line. */
    int getExitCode() const { return exitCode; }
    /** The one line such a process prints when the hand-over failed; empty otherwise. */
    juce::String getReport() const { return report; }

    /** Takes hand-overs and quit signals from now on. Call once the framework's message
        manager exists; nothing is delivered before the message loop runs. */
    void attachToMessageLoop();

    /** main's arguments after the program's name, read as UTF-8 as the framework reads them. */
    static juce::StringArray argumentsFrom(int argc, const char* const* argv);

    /** A hand-over's command line to the running application object: held back while it is
        still initialising, dropped when there is none or it is quitting. */
    static void deliverHandOver(const juce::String& commandLine);

    /** A quit signal to the running application object, if there is one. */
    static void deliverQuitRequest(int signalNumber);

private:
    void claim(const juce::StringArray& arguments, const juce::File& folder, int handOverTimeoutMs);

    bool run = true;
    int exitCode = 0;
    juce::String report;
    std::unique_ptr<InstanceLock> lock;
    std::unique_ptr<HandOverServer> server;
    std::unique_ptr<QuitSignals> signals;
};

} // namespace quorvel

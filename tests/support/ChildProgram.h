#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zeltest
{

/** A program a test starts and keeps as its own child until it has waited for it. Until then its
    process id stays reserved for it, even once it has ended, so a signal cannot reach another
    process; once it has been waited for, nothing is sent. (juce::ChildProcess reaps the child in
    isRunning(), after which its kill() goes to whatever process has the id by then.) */
class ChildProgram
{
public:
    /** Starts the program, looked for on PATH, with its arguments; its output goes nowhere. */
    explicit ChildProgram(const std::vector<std::string>& command);
    /** Kills a child not yet waited for and waits for it. */
    ~ChildProgram();

    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool isStarted() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    /** Whether it has not ended yet. Waits for nothing. */
    bool isRunning() const;

    /** Sends the signal while the program runs; false (and nothing sent) once it has ended. */
    bool signal(int signalNumber);

    /** Waits up to the time-out for its end, leaving the child unwaited for; true once it has
        ended. */
    bool waitForEnd(int timeoutMs) const;

    /** Waits up to the time-out for its end and then for the child; its wait status, or nothing
        while it still runs. */
    std::optional<int> waitForExit(int timeoutMs);

private:
    pid_t pid = -1;
    bool waitedFor = false;
    int status = 0;
};

} // namespace zeltest

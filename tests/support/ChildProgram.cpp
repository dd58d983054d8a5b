#include "support/ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

extern char** environ;

namespace zeltest
{

ChildProgram::ChildProgram(const std::vector<std::string>& command)
{
    if (command.empty())
        return;
    std::vector<char*> arguments;
    for (const auto& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t started = -1;
    if (::posix_spawnp(&started, arguments.front(), &actions, nullptr, arguments.data(), environ) == 0)
        pid = started;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram()
{
    if (!isStarted() || waitedFor)
        return;
    // Not waited for, so the id is still this child's, ended or not.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
}

bool ChildProgram::isRunning() const
{
    if (!isStarted() || waitedFor)
        return false;
    // WNOWAIT: an ended child stays unwaited for, its id still reserved.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

bool ChildProgram::signal(int signalNumber)
{
    // Checked first: a child that has ended may take it too (its id stays reserved until it is
    // waited for), but it no longer counts as sent.
    return isRunning() && ::kill(pid, signalNumber) == 0;
}

bool ChildProgram::waitForEnd(int timeoutMs) const
{
    if (!isStarted() || waitedFor)
        return isStarted();
    // The end comes as an event on a descriptor for the process; it names this child, as the
    // child has not been waited for.
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0)
        return !isRunning();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd entry{descriptor, POLLIN, 0};
    int ready = 0;
    do
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0)));
    } while (ready < 0 && errno == EINTR);
    ::close(descriptor);
    return !isRunning();
}

std::optional<int> ChildProgram::waitForExit(int timeoutMs)
{
    if (!isStarted() || !waitForEnd(timeoutMs))
        return std::nullopt;
    if (!waitedFor)
    {
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return std::nullopt;
        waitedFor = true;
    }
    return status;
}

} // namespace zeltest

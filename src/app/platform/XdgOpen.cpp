/*
 * Starts xdg-open as a child process and hands its exit to a detached thread. launch refuses
 * unsuitable text, spawns the program and returns; collectInBackground then waits for the child
 * and writes a log line if it failed.
 */
#include "app/platform/XdgOpen.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "usb_device/platform/UsbSystemLog.h"

// POSIX leaves the declaration of this to the program; the child gets the same environment as this
// process.
extern char** environ;

namespace quorvel
{

namespace
{

constexpr const char* program = "xdg-open";

void collectInBackground(pid_t child, const juce::String& argument)
{
    // The captures are copies because launch has returned, and its argument may be gone, by the
    // time the child ends.
    std::thread(
        [child, argument]
        {
            int status = 0;
            pid_t result = 0;
            // A signal handled by this thread can interrupt the wait, which then has to be
            // repeated or the child would stay a zombie.
            do
                result = ::waitpid(child, &status, 0);
            while (result < 0 && errno == EINTR);

            if (result != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
                return;
            const auto how = WIFEXITED(status) ? "ended with status " + juce::String(WEXITSTATUS(status))
                                               : "was ended by signal " + juce::String(WTERMSIG(status));
            UacLib::UsbSystemLog::write(juce::String(program) + " " + how + " opening " + argument);
        })
        .detach();
}

} // namespace

bool XdgOpen::launch(const juce::String& addressOrPath)
{
    // xdg-open would take a leading "-" as one of its own options.
    if (addressOrPath.isEmpty() || addressOrPath.startsWithChar('-'))
    {
        UacLib::UsbSystemLog::write(juce::String(program) + " not started for \"" + addressOrPath + "\"");
        return false;
    }

    // A spawned program inherits the signal mask of the calling thread, so signals blocked here
    // would stay blocked in xdg-open. The empty set prevents that, and it takes effect only with
    // the flag set below.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    // A named string, since argv keeps a bare pointer into it until the spawn is done.
    const juce::String programName(program);
    char* const argv[] = {const_cast<char*>(programName.toRawUTF8()),
                          const_cast<char*>(addressOrPath.toRawUTF8()), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno.
    const int error = ::posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);

    if (error != 0)
    {
        UacLib::UsbSystemLog::write(juce::String(program) +
                                    " could not be started: " + juce::String(std::strerror(error)));
        return false;
    }

    collectInBackground(child, addressOrPath);
    return true;
}

} // namespace quorvel

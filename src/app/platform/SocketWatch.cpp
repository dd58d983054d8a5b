#include "app/platform/SocketWatch.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <juce_core/juce_core.h>

namespace quorvel
{

namespace
{
/** The reader hears nothing from the socket any more, and nothing else would say so. */
void logFailure(const char* outcome, const char* call, int error)
{
    juce::Logger::writeToLog(juce::String("Socket watch ") + outcome + ": " + call +
                             " failed: " + juce::String(std::strerror(error)));
}
} // namespace

SocketWatch::SocketWatch(int socket_, std::function<void()> wake_) : socket(socket_), wake(std::move(wake_))
{
    // Without a way to stop it (the process is out of descriptors), a thread would hang its end.
    if (pipe2(stopPipe, O_CLOEXEC) != 0)
    {
        logFailure("not started", "pipe2", errno);
        stopPipe[0] = stopPipe[1] = -1;
        return;
    }
    thread = std::thread([this] { run(); });
}

SocketWatch::~SocketWatch()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    readCondition.notify_all();
    if (stopPipe[1] >= 0)
    {
        const char stop = 0;
        [[maybe_unused]] const auto written = ::write(stopPipe[1], &stop, 1);
    }
    if (thread.joinable())
        thread.join();
    for (const auto end : stopPipe)
        if (end >= 0)
            ::close(end);
}

void SocketWatch::read()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        wakeUnanswered = false;
    }
    readCondition.notify_all();
}

void SocketWatch::run()
{
    for (;;)
    {
        pollfd watched[] = {{socket, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        const auto ready = poll(watched, 2, -1);
        const auto error = errno;
        if (ready < 0 && error == EINTR)
            continue;
        std::unique_lock<std::mutex> guard(lock);
        if (stopping || watched[1].revents != 0)
            return;
        if (ready < 0)
        {
            guard.unlock();
            logFailure("ended", "poll", error);
            return;
        }
        // A socket that has hung up stays ready: one wake-up, and the reader finds out.
        wakeUnanswered = true;
        guard.unlock();
        wake();
        guard.lock();
        readCondition.wait(guard, [this] { return !wakeUnanswered || stopping; });
        if (stopping)
            return;
    }
}

} // namespace quorvel

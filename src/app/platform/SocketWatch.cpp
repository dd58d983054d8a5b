#include "app/platform/SocketWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace quorvel
{

SocketWatch::SocketWatch(int socket_, std::function<void()> wake_) : socket(socket_), wake(std::move(wake_))
{
    // Without a way to stop it (the process is out of descriptors), a thread would hang its end.
    if (pipe2(stopPipe, O_CLOEXEC) != 0)
    {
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
        if (ready < 0 && errno == EINTR)
            continue;
        std::unique_lock<std::mutex> guard(lock);
        if (stopping || ready < 0 || watched[1].revents != 0)
            return;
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

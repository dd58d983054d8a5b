#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvel
{

/** Wakes a reader on the message thread through the message queue whenever a socket has data.

    The message loop looks at the sockets it watches only once it has run every message waiting, and
    timers that are always due (a busy spell) keep messages waiting for as long as the spell lasts; a
    message posted meanwhile waits only for those before it. A thread of its own waits on the socket,
    posts the wake-up once, and waits again only after the reader has said it read what there was, so
    it never spins while the data sits unread. Nothing ticks: the thread sleeps in poll. A watch that
    cannot start its thread, or whose poll fails, logs it once: the reader hears nothing after. */
class SocketWatch
{
public:
    /** Watches the socket from now on; wake is called on the watch's thread and must only post the
        reader to the message thread. */
    SocketWatch(int socket, std::function<void()> wake);
    /** Stops the thread; no wake-up comes after. */
    ~SocketWatch();

    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    /** The reader has read the socket empty: the next data wakes it again. */
    void read();

private:
    void run();

    const int socket;
    const std::function<void()> wake;
    int stopPipe[2] = {-1, -1};
    std::mutex lock;
    std::condition_variable readCondition;
    bool wakeUnanswered = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace quorvel

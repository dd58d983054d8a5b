#pragma once

// For the sources of the test's scripted X clients, which include Xlib themselves: its macros
// clash with GoogleTest and JUCE, so no test includes this.

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace desktoptest
{

/** The thread of a scripted X client: it hands each event of the client's connection, and each
    request the test sends it, to the client, in the order they come, until it is stopped. The
    client can also hand a request to itself for later. The connection is the thread's alone once
    it runs. Requests are small and written whole. */
template <typename Request> class ScriptedClientLoop
{
public:
    ScriptedClientLoop() { ready = pipe(wake) == 0; }

    ~ScriptedClientLoop()
    {
        stop();
        for (int fd : wake)
            if (fd >= 0)
                close(fd);
    }

    ScriptedClientLoop(const ScriptedClientLoop&) = delete;
    ScriptedClientLoop& operator=(const ScriptedClientLoop&) = delete;

    bool isReady() const { return ready; }
    bool isRunning() const { return thread.joinable(); }

    void start(Display* display, std::function<void(XEvent&)> onEvent,
               std::function<void(const Request&)> onRequest)
    {
        if (!ready || thread.joinable())
            return;
        thread = std::thread(
            [this, display, onEvent = std::move(onEvent), onRequest = std::move(onRequest)]
            {
                pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {wake[0], POLLIN, 0}};
                for (;;)
                {
                    // Due requests first: the pending events' last look at the connection flushes
                    // what they sent. Nothing may read the connection between that look and the
                    // poll (XFlush does, too), or an event read into the queue would wait there.
                    handleDue(onRequest);
                    handlePending(display, onEvent);
                    if (poll(fds, 2, msUntilNextDue()) < 0)
                        return;
                    if ((fds[1].revents & POLLIN) != 0)
                    {
                        Message message{};
                        if (read(wake[0], &message, sizeof message) != sizeof message || message.stop)
                            return;
                        onRequest(message.request);
                    }
                }
            });
    }

    /** Hands the client every event already read or waiting on its connection. */
    static void handlePending(Display* display, const std::function<void(XEvent&)>& onEvent)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            onEvent(event);
        }
    }

    void send(const Request& request) { write({false, request}); }

    /** Hands the request to the client once the delay has passed; from the loop's own thread only
        (an event or request handler). Dropped when the loop stops first. */
    void later(std::chrono::milliseconds delay, const Request& request)
    {
        const auto when = Clock::now() + delay;
        // Kept in time order, those due at one time in the order asked.
        const auto at =
            std::upper_bound(due.begin(), due.end(), when,
                             [](const auto& time, const auto& entry) { return time < entry.first; });
        due.emplace(at, when, request);
    }

    /** Returns once the thread has ended. */
    void stop()
    {
        if (!thread.joinable())
            return;
        write({true, {}});
        thread.join();
    }

private:
    using Clock = std::chrono::steady_clock;

    void handleDue(const std::function<void(const Request&)>& onRequest)
    {
        const auto now = Clock::now();
        while (!due.empty() && due.front().first <= now)
        {
            const auto request = due.front().second;
            due.erase(due.begin());
            onRequest(request);
        }
    }

    /** The poll's timeout: none while nothing is due. */
    int msUntilNextDue() const
    {
        if (due.empty())
            return -1;
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(due.front().first - Clock::now()).count();
        return static_cast<int>(std::max<decltype(wait)>(0, wait));
    }

    struct Message
    {
        bool stop;
        Request request;
    };

    void write(const Message& message) { (void)!::write(wake[1], &message, sizeof message); }

    int wake[2] = {-1, -1};
    bool ready = false;
    /** The loop thread's own, soonest first. */
    std::vector<std::pair<Clock::time_point, Request>> due;
    std::thread thread;
};

} // namespace desktoptest

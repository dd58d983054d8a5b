#pragma once

// For the sources of the test's scripted X clients, which include Xlib themselves: its macros
// clash with GoogleTest and JUCE, so no test includes this.

#include <functional>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace desktoptest
{

/** The thread of a scripted X client: it hands each event of the client's connection, and each
    request the test sends it, to the client, in the order they come, until it is stopped. The
    connection is the thread's alone once it runs. Requests are small and written whole. */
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
                    handlePending(display, onEvent);
                    XFlush(display);
                    if (poll(fds, 2, -1) < 0)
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

    /** Returns once the thread has ended. */
    void stop()
    {
        if (!thread.joinable())
            return;
        write({true, {}});
        thread.join();
    }

private:
    struct Message
    {
        bool stop;
        Request request;
    };

    void write(const Message& message) { (void)!::write(wake[1], &message, sizeof message); }

    int wake[2] = {-1, -1};
    bool ready = false;
    std::thread thread;
};

} // namespace desktoptest

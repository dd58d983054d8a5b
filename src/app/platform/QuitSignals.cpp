#include "app/platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

namespace quorvel
{

namespace
{

constexpr int caughtSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<int> pipeInput{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

void writeSignalToPipe(int signalNumber)
{
    const int savedErrno = errno;
    const int descriptor = pipeInput.load();
    if (descriptor >= 0)
    {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // Non-blocking: with the pipe full, the quit already waiting there is enough.
        [[maybe_unused]] const auto written = ::write(descriptor, &byte, 1);
    }
    errno = savedErrno;
}

struct sigaction pipeAction()
{
    struct sigaction action
    {
    };
    action.sa_handler = writeSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return action;
}

} // namespace

struct QuitSignals::Impl
{
    Impl()
    {
        if (pipeInput.load() >= 0 || ::pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        pipeInput = descriptors[1];

        const auto action = pipeAction();
        for (size_t i = 0; i < std::size(caughtSignals); ++i)
        {
            // Started under nohup: the hang-up stays ignored, as the user asked.
            if (caughtSignals[i] == SIGHUP && ::sigaction(SIGHUP, nullptr, &previous[i]) == 0 &&
                previous[i].sa_handler == SIG_IGN)
                continue;
            installed[i] = ::sigaction(caughtSignals[i], &action, &previous[i]) == 0;
        }
    }

    ~Impl()
    {
        if (descriptors[0] < 0)
            return;
        for (size_t i = 0; i < std::size(caughtSignals); ++i)
            if (installed[i])
                ::sigaction(caughtSignals[i], &previous[i], nullptr);
        pipeInput = -1;
        if (started)
            juce::LinuxEventLoop::unregisterFdCallback(descriptors[0]);
        ::close(descriptors[0]);
        ::close(descriptors[1]);
    }

    /** Takes back each signal that someone else's handler took over since construction: the
        framework's message manager installs its own for SIGINT, which ends the loop at once. */
    void reclaim()
    {
        const auto action = pipeAction();
        for (size_t i = 0; i < std::size(caughtSignals); ++i)
        {
            struct sigaction current
            {
            };
            if (installed[i] && ::sigaction(caughtSignals[i], nullptr, &current) == 0 &&
                current.sa_handler != writeSignalToPipe)
                ::sigaction(caughtSignals[i], &action, nullptr);
        }
    }

    void readPipe()
    {
        unsigned char bytes[64];
        bool seen[NSIG]{};
        for (;;)
        {
            const auto count = ::read(descriptors[0], bytes, sizeof bytes);
            if (count > 0)
            {
                for (ssize_t i = 0; i < count; ++i)
                    if (bytes[i] < NSIG)
                        seen[bytes[i]] = true;
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            break;
        }
        // A burst of the same signal is one request.
        auto deliver = receiver;
        for (const int signalNumber : caughtSignals)
            if (seen[signalNumber] && deliver)
                deliver(signalNumber);
    }

    int descriptors[2] = {-1, -1};
    bool installed[std::size(caughtSignals)]{};
    struct sigaction previous[std::size(caughtSignals)]{};
    bool started = false;
    Receiver receiver;
};

QuitSignals::QuitSignals() : impl(std::make_shared<Impl>()) {}

QuitSignals::~QuitSignals() = default;

bool QuitSignals::isCatching(int signalNumber) const
{
    for (size_t i = 0; i < std::size(caughtSignals); ++i)
        if (caughtSignals[i] == signalNumber)
            return impl->descriptors[0] >= 0 && impl->installed[i];
    return false;
}

void QuitSignals::start(Receiver receiver)
{
    impl->receiver = std::move(receiver);
    if (impl->started || impl->descriptors[0] < 0)
        return;
    impl->started = true;
    impl->reclaim();
    std::weak_ptr<Impl> weak = impl;
    juce::LinuxEventLoop::registerFdCallback(impl->descriptors[0],
                                             [weak](int)
                                             {
                                                 if (auto self = weak.lock())
                                                     self->readPipe();
                                             });
}

} // namespace quorvel

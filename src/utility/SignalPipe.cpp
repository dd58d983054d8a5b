/*
 * Turns signals into calls on the message loop. The handler looks up the signal's descriptor in
 * the static pipeInputs table and writes one byte; readPipe later drains the pipe and calls the
 * receiver. A table slot is claimed before the handler is installed and cleared after the previous
 * handling is restored, so the handler finds its descriptor while it is in place.
 */
#include "utility/SignalPipe.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

namespace utility
{

namespace
{

// Per signal, the pipe's input descriptor plus one: static storage starts at 0, meaning none.
std::atomic<int> pipeInputs[NSIG];
// With a lock inside, a handler interrupting a thread that holds it would wait forever.
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

// Guards every index into the tables of NSIG entries; 0 is not a signal.
bool isValidSignal(int signalNumber)
{
    return signalNumber > 0 && signalNumber < NSIG;
}

void writeSignalToPipe(int signalNumber)
{
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int savedErrno = errno;
    // Descriptor 5 is stored as 6 and read back as 5; an empty slot gives -1 and nothing is
    // written.
    const int descriptor = isValidSignal(signalNumber) ? pipeInputs[signalNumber].load() - 1 : -1;
    if (descriptor >= 0)
    {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // Non-blocking: with the pipe full, the same signal already waiting there is enough.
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
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return action;
}

} // namespace

struct SignalPipe::Impl
{
    struct Caught
    {
        int signalNumber;
        struct sigaction previous;
    };

    Impl(std::initializer_list<int> signalNumbers, std::initializer_list<int> keptIgnored)
    {
        if (::pipe2(descriptors, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            // With caught left empty, start does nothing beyond storing the receiver, and the
            // destructor closes nothing.
            descriptors[0] = descriptors[1] = -1;
            return;
        }

        const auto action = pipeAction();
        for (const int signalNumber : signalNumbers)
        {
            int none = 0;
            // The exchange succeeds only on an empty slot, so a signal held by another pipe, or
            // listed twice, is skipped.
            if (!isValidSignal(signalNumber) ||
                !pipeInputs[signalNumber].compare_exchange_strong(none, descriptors[1] + 1))
                continue;

            Caught entry{signalNumber, {}};
            // Passing no new action only queries the handling, so an ignored signal stays ignored
            // throughout the check.
            const bool keepIgnored =
                std::find(keptIgnored.begin(), keptIgnored.end(), signalNumber) != keptIgnored.end() &&
                ::sigaction(signalNumber, nullptr, &entry.previous) == 0 &&
                entry.previous.sa_handler == SIG_IGN;
            if (!keepIgnored && ::sigaction(signalNumber, &action, &entry.previous) == 0)
                caught.push_back(entry);
            else
                pipeInputs[signalNumber] = 0;
        }
    }

    ~Impl()
    {
        for (const auto& entry : caught)
        {
            ::sigaction(entry.signalNumber, &entry.previous, nullptr);
            pipeInputs[entry.signalNumber] = 0;
        }
        // The loop must stop watching before the close, since the system may reuse the descriptor
        // number.
        if (started)
            juce::LinuxEventLoop::unregisterFdCallback(descriptors[0]);
        if (descriptors[0] >= 0)
        {
            ::close(descriptors[0]);
            ::close(descriptors[1]);
        }
    }

    /** Takes back each signal whose handler someone else replaced since construction: the
        framework's message manager installs its own for SIGINT, which ends the loop at once. */
    void reclaim()
    {
        const auto action = pipeAction();
        for (const auto& entry : caught)
        {
            struct sigaction current
            {
            };
            // The entry's previous handling is left untouched, so the destructor still restores
            // what was there before construction.
            if (::sigaction(entry.signalNumber, nullptr, &current) == 0 &&
                current.sa_handler != writeSignalToPipe)
                ::sigaction(entry.signalNumber, &action, nullptr);
        }
    }

    void readPipe()
    {
        unsigned char bytes[64];
        // Flags merge repeats: bytes 15, 2, 15 give one call for each signal, in the order of
        // caught.
        bool seen[NSIG]{};
        for (;;)
        {
            // Once the pipe is empty the non-blocking read fails with EAGAIN, which ends the loop.
            const auto count = ::read(descriptors[0], bytes, sizeof bytes);
            if (count > 0)
            {
                for (ssize_t i = 0; i < count; ++i)
                    if (isValidSignal(bytes[i]))
                        seen[bytes[i]] = true;
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            break;
        }
        // The receiver may delete the pipe: only copies are used from here on.
        auto deliver = receiver;
        const auto signals = caught;
        for (const auto& entry : signals)
            if (seen[entry.signalNumber] && deliver)
                deliver(entry.signalNumber);
    }

    int descriptors[2] = {-1, -1};
    std::vector<Caught> caught;
    bool started = false;
    Receiver receiver;
};

SignalPipe::SignalPipe(std::initializer_list<int> signalNumbers, std::initializer_list<int> keptIgnored)
    : impl(std::make_shared<Impl>(signalNumbers, keptIgnored))
{
}

SignalPipe::~SignalPipe() = default;

bool SignalPipe::isCatching(int signalNumber) const
{
    return std::any_of(impl->caught.begin(), impl->caught.end(),
                       [signalNumber](const Impl::Caught& entry)
                       { return entry.signalNumber == signalNumber; });
}

void SignalPipe::start(Receiver receiver)
{
    // A later call replaces the receiver but does not register with the loop again.
    impl->receiver = std::move(receiver);
    if (impl->started || impl->caught.empty())
        return;
    impl->started = true;
    impl->reclaim();
    // The loop's callback does not keep Impl alive by itself, but its lock does while readPipe
    // runs, even if the receiver deletes the SignalPipe.
    std::weak_ptr<Impl> weak = impl;
    juce::LinuxEventLoop::registerFdCallback(impl->descriptors[0],
                                             [weak](int)
                                             {
                                                 if (auto self = weak.lock())
                                                     self->readPipe();
                                             });
}

} // namespace utility

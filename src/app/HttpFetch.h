#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include <juce_core/juce_core.h>

/** One GET of one URL into memory, on a worker thread of its own. It reads until the end of the
    body, the size limit, a cancel or the deadline, whichever comes first; the thread is never
    waited for by the owner (destroying the fetch cancels it and returns at once).

    Only https is fetched, and http only from host 127.0.0.1; with ZEL_NET_LOOPBACK_ONLY=1 no host
    but 127.0.0.1. 127.0.0.1 is never fetched through a proxy. Redirects are not followed, and only
    a 2xx status counts as an answer. */
class HttpFetch
{
public:
    enum class Outcome
    {
        running,
        complete,
        /** The URL may not be fetched: nothing was contacted. */
        refused,
        /** No connection, a status outside 2xx, a transfer error or a body shorter than announced. */
        failed,
        tooLarge,
        timedOut,
        cancelled
    };

    /** What the web library is asked to wait for a connection or data before it gives up on its
        own, deadline or not. */
    static constexpr int stallTimeoutMs = 5000;

    /** Starts at once. `deadline` is a juce::Time::getMillisecondCounter() value. */
    HttpFetch(const juce::URL& url, std::size_t sizeLimit, juce::uint32 deadline);
    ~HttpFetch();

    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    bool isDone() const;
    Outcome getOutcome() const;
    /** The whole body once the outcome is `complete`. */
    juce::MemoryBlock takeBody();

    /** Waits until the fetch is done, the stop flag is set or the deadline passes, looking every
        millisecond; true when done. A fetch still running at the deadline is cancelled and counts
        as timed out. */
    bool waitUntilDone(const std::atomic<bool>& stop);

    void cancel();

    /** Whether the URL may be fetched at all. */
    static bool isAllowed(const juce::URL& url);

    /** Whether a juce::Time::getMillisecondCounter() deadline has come, counter wrap included. */
    static bool deadlinePassed(juce::uint32 deadline);

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state;
};

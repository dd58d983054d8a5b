#include "app/HttpFetch.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "app/WorkerThreads.h"

struct HttpFetch::State
{
    State(const juce::URL& u, std::size_t limit, juce::uint32 d) : url(u), sizeLimit(limit), deadline(d) {}

    void finish(Outcome outcome)
    {
        const std::lock_guard<std::mutex> l(lock);
        if (result == Outcome::running)
            result = outcome;
    }

    void cancel(Outcome why)
    {
        const std::lock_guard<std::mutex> l(lock);
        stopped = true;
        if (result == Outcome::running)
            result = why;
        // Ends a connect or read blocked in the library; the worker sees the stream fail.
        if (stream != nullptr)
            stream->cancel();
    }

    const juce::URL url;
    const std::size_t sizeLimit;
    const juce::uint32 deadline;

    mutable std::mutex lock;
    juce::WebInputStream* stream = nullptr; // set by the worker while it uses it
    bool stopped = false;
    Outcome result = Outcome::running;
    juce::MemoryBlock body;
};

namespace
{

/** The web streams' library sends every fetch through a proxy named in the environment, 127.0.0.1
    included, and the framework gives no way to say otherwise per request. So 127.0.0.1 is added
    to the proxy exceptions (which the library reads per fetch, the lower-case name first) once,
    while the process loads and no thread can be reading the environment. With the loopback rule
    nothing else is ever fetched, so then no proxy is used at all. */
struct LoopbackBypassesProxies
{
    LoopbackBypassesProxies()
    {
        const char* lower = std::getenv("no_proxy");
        const char* upper = std::getenv("NO_PROXY");
        std::string exceptions = lower != nullptr ? lower : (upper != nullptr ? upper : "");

        bool listed = false;
        std::string::size_type start = 0;
        while (start <= exceptions.size())
        {
            auto end = exceptions.find(',', start);
            if (end == std::string::npos)
                end = exceptions.size();
            auto entry = exceptions.substr(start, end - start);
            entry.erase(0, entry.find_first_not_of(" \t"));
            entry.erase(entry.find_last_not_of(" \t") + 1);
            listed = listed || entry == "127.0.0.1" || entry == "*";
            start = end + 1;
        }
        if (!listed)
            exceptions += exceptions.empty() ? "127.0.0.1" : ",127.0.0.1";

        ::setenv("no_proxy", exceptions.c_str(), 1);
        ::setenv("NO_PROXY", exceptions.c_str(), 1);
    }
};

const LoopbackBypassesProxies loopbackBypassesProxies;

bool loopbackOnly()
{
    const char* value = std::getenv("ZEL_NET_LOOPBACK_ONLY");
    return value != nullptr && juce::String(value).trim() == "1";
}

} // namespace

bool HttpFetch::deadlinePassed(juce::uint32 deadline)
{
    // Wrap-safe comparison of two millisecond counters.
    return static_cast<juce::int32>(juce::Time::getMillisecondCounter() - deadline) >= 0;
}

bool HttpFetch::isAllowed(const juce::URL& url)
{
    const auto address = url.toString(true);

    // What curl reads as the host must be what is checked here: no blanks, controls, backslashes
    // or user names that could make the two disagree.
    for (auto c : address)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return false;

    const auto scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    if (!address.contains("://") || (scheme != "https" && scheme != "http"))
        return false;

    const auto rest = address.fromFirstOccurrenceOf("://", false, false);
    int end = rest.length();
    for (auto separator : {'/', '?', '#'})
    {
        const int at = rest.indexOfChar(separator);
        if (at >= 0 && at < end)
            end = at;
    }
    const auto authority = rest.substring(0, end);
    if (authority.isEmpty() || authority.containsChar('@'))
        return false;

    auto host = authority;
    if (!host.startsWithChar('[') && host.containsChar(':'))
    {
        const auto port = host.fromLastOccurrenceOf(":", false, false);
        if (port.isEmpty() || !port.containsOnly("0123456789") || port.length() > 5)
            return false;
        host = host.upToLastOccurrenceOf(":", false, false);
    }
    if (host.isEmpty())
        return false;

    const bool loopback = host == "127.0.0.1";
    if (loopbackOnly() && !loopback)
        return false;
    return scheme == "https" || loopback;
}

HttpFetch::HttpFetch(const juce::URL& url, std::size_t sizeLimit, juce::uint32 deadline)
    : state(std::make_shared<State>(url, sizeLimit, deadline))
{
    if (!isAllowed(url))
    {
        state->finish(Outcome::refused);
        return;
    }
    WorkerThreads::get().start([s = state] { run(s); }, [s = state] { s->cancel(Outcome::cancelled); });
}

HttpFetch::~HttpFetch()
{
    cancel();
}

bool HttpFetch::isDone() const
{
    return getOutcome() != Outcome::running;
}

HttpFetch::Outcome HttpFetch::getOutcome() const
{
    const std::lock_guard<std::mutex> l(state->lock);
    return state->result;
}

juce::MemoryBlock HttpFetch::takeBody()
{
    const std::lock_guard<std::mutex> l(state->lock);
    return std::move(state->body);
}

void HttpFetch::cancel()
{
    state->cancel(Outcome::cancelled);
}

bool HttpFetch::waitUntilDone(const std::atomic<bool>& stop)
{
    while (!isDone())
    {
        if (stop)
            return false;
        if (deadlinePassed(state->deadline))
        {
            state->cancel(Outcome::timedOut);
            return true;
        }
        juce::Thread::sleep(1);
    }
    return true;
}

void HttpFetch::run(const std::shared_ptr<State>& state)
{
    // Built here rather than through URL::createInputStream, which connects before handing the
    // stream out: a server that stalls before the first byte of the body could then not be
    // cancelled until the library's own time-out.
    juce::WebInputStream stream(state->url, false);
    stream.withConnectionTimeout(stallTimeoutMs).withNumRedirectsToFollow(0);
    {
        const std::lock_guard<std::mutex> l(state->lock);
        if (state->stopped)
            return;
        state->stream = &stream;
    }

    const auto outcome = [&]
    {
        if (!stream.connect(nullptr) || stream.isError())
            return Outcome::failed;

        const int status = stream.getStatusCode();
        if (status < 200 || status > 299)
            return Outcome::failed;

        const auto announced = stream.getTotalLength();
        if (announced > 0 && static_cast<juce::uint64>(announced) > state->sizeLimit)
            return Outcome::tooLarge;

        juce::MemoryOutputStream received;
        char chunk[16384];
        for (;;)
        {
            if (deadlinePassed(state->deadline))
                return Outcome::timedOut;
            const int n = stream.read(chunk, static_cast<int>(sizeof(chunk)));
            if (n < 0)
                return Outcome::failed;
            if (n == 0)
                break;
            if (received.getDataSize() + static_cast<std::size_t>(n) > state->sizeLimit)
                return Outcome::tooLarge;
            received.write(chunk, static_cast<std::size_t>(n));
        }

        // A connection closed before the announced length ends as a transfer error.
        if (stream.isError() ||
            (announced >= 0 && static_cast<juce::int64>(received.getDataSize()) != announced))
            return Outcome::failed;

        const std::lock_guard<std::mutex> l(state->lock);
        state->body = received.getMemoryBlock();
        return Outcome::complete;
    }();

    {
        const std::lock_guard<std::mutex> l(state->lock);
        state->stream = nullptr;
    }
    state->finish(outcome);
}

/*
 * Serves scripted HTTP replies to tests over loopback sockets. One thread accepts connections and
 * gives each its own thread, which reads the request, records its target, copies the matching
 * reply and plays it out. The mutex guards the replies, the targets and the connection list, which
 * these threads share with the test. Socket waits last at most 20 ms at a time and timed pauses
 * wake on the condition variable, so each thread soon notices the stop flag.
 */
#include "support/ScriptedHttpServer.h"

#include <sys/socket.h>

#include <chrono>

#include "support/MessageLoop.h"

namespace zeltest
{

namespace
{

const char* reasonFor(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer()
{
    // Port 0 lets the system choose a free port, which is read back before the thread starts.
    if (!listener.createListener(0, "127.0.0.1"))
        throw std::runtime_error("ScriptedHttpServer: cannot listen on 127.0.0.1");
    port = listener.getBoundPort();
    acceptor = std::thread([this] { acceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    {
        const std::lock_guard<std::mutex> l(lock);
        // Set under the lock so that a thread in pause() cannot test the flag, miss the
        // notification and then sleep on.
        stopping = true;
    }
    stopped.notify_all();
    // Once the acceptor has ended, no connection can be added, so the list taken next is complete.
    acceptor.join();

    std::vector<std::thread> remaining;
    {
        const std::lock_guard<std::mutex> l(lock);
        // Joined outside the lock, because a connection thread may need it to finish serve() or
        // pause().
        remaining.swap(connections);
    }
    for (auto& t : remaining)
        t.join();
    listener.close();
}

juce::String ScriptedHttpServer::url(const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String(port) + path;
}

void ScriptedHttpServer::setReply(const juce::String& path, Reply reply)
{
    const std::lock_guard<std::mutex> l(lock);
    replies[path] = std::move(reply);
}

juce::StringArray ScriptedHttpServer::getRequestTargets() const
{
    const std::lock_guard<std::mutex> l(lock);
    return targets;
}

int ScriptedHttpServer::getRequestCount(const juce::String& path) const
{
    const std::lock_guard<std::mutex> l(lock);
    int n = 0;
    for (const auto& t : targets)
        n += t == path ? 1 : 0;
    return n;
}

void ScriptedHttpServer::acceptLoop()
{
    // Polled with a short wait so that the destructor never depends on accept() being interrupted.
    while (!stopping)
    {
        if (listener.waitUntilReady(true, 20) != 1)
            continue;
        std::unique_ptr<juce::StreamingSocket> socket(listener.waitForNextConnection());
        if (socket == nullptr)
            continue;

        const std::lock_guard<std::mutex> l(lock);
        // Checked again under the lock: the stop may have come while the connection was being
        // accepted.
        if (stopping)
            break;
        connections.emplace_back([this, s = socket.release()]() mutable
                                 { serve(std::unique_ptr<juce::StreamingSocket>(s)); });
    }
}

bool ScriptedHttpServer::pause(int milliseconds)
{
    std::unique_lock<std::mutex> l(lock);
    // The predicate makes spurious wakeups harmless; wait_for returns its value, true when
    // stopping, hence the negation.
    return !stopped.wait_for(l, std::chrono::milliseconds(milliseconds), [this] { return stopping.load(); });
}

bool ScriptedHttpServer::readRequestTarget(juce::StreamingSocket& socket, juce::String& target)
{
    std::string received;
    const auto giveUp = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(defaultTimeoutMs);
    // The end of the headers may be split between reads, so the whole text received so far is
    // searched each time.
    while (received.find("\r\n\r\n") == std::string::npos)
    {
        if (stopping || received.size() > 65536 || juce::Time::getMillisecondCounter() > giveUp)
            return false;
        const int ready = socket.waitUntilReady(true, 20);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        char buffer[4096];
        const int n = socket.read(buffer, sizeof(buffer), false);
        if (n <= 0)
            return false;
        received.append(buffer, static_cast<size_t>(n));
    }

    // "GET /path HTTP/1.1"
    const auto lineEnd = received.find("\r\n");
    const auto first = received.find(' ');
    const auto second = received.find(' ', first + 1);
    // Both spaces must lie on the request line. For "GET /a.img HTTP/1.1" they are at 3 and 10, so
    // the target is the 6 characters from 4.
    if (first == std::string::npos || second == std::string::npos || second > lineEnd)
        return false;
    target = juce::String(received.substr(first + 1, second - first - 1));
    return true;
}

bool ScriptedHttpServer::sendAll(juce::StreamingSocket& socket, const char* data, size_t size)
{
    // MSG_NOSIGNAL: a client that hung up must not raise SIGPIPE in the test process.
    size_t sent = 0;
    while (sent < size && !stopping)
    {
        const int ready = socket.waitUntilReady(false, 20);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        // May take only part of the data, so the loop goes on from the count already sent.
        const auto n = ::send(socket.getRawSocketHandle(), data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return sent == size;
}

void ScriptedHttpServer::serve(std::unique_ptr<juce::StreamingSocket> socket)
{
    juce::String target;
    if (!readRequestTarget(*socket, target))
        return;

    Reply reply;
    bool known = false;
    {
        const std::lock_guard<std::mutex> l(lock);
        // Recorded before any delay or hold, and for unknown paths too, so a test can see a
        // request whose reply is still waiting.
        targets.add(target);
        if (auto it = replies.find(target); it != replies.end())
        {
            // Copied so that the waits and sends run without the lock; a later setReply affects
            // only later requests.
            reply = it->second;
            known = true;
        }
    }
    if (!known)
        reply = Reply{404, "not found"};

    if (reply.delayMs > 0 && !pause(reply.delayMs))
        return;
    while (reply.holdUntil && !reply.holdUntil())
        if (!pause(5))
            return;

    std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n";
    for (const auto& line : reply.headers)
        head += line + "\r\n";
    head += "\r\n";
    if (!sendAll(*socket, head.data(), head.size()))
        return;

    if (reply.stall)
    {
        // Nothing more until the client closes its end or the server stops.
        while (!stopping)
        {
            const int ready = socket->waitUntilReady(true, 20);
            if (ready < 0)
                return;
            if (ready == 1)
            {
                char buffer[256];
                // Whatever the client still sends is dropped; zero or less means its end has
                // closed or failed.
                if (socket->read(buffer, sizeof(buffer), false) <= 0)
                    return;
            }
        }
        return;
    }

    // With closeEarly a 5-byte body sends 2 bytes, though the headers announced 5.
    const size_t length = reply.closeEarly ? reply.body.size() / 2 : reply.body.size();
    sendAll(*socket, reply.body.data(), length);
    socket->close();
}

} // namespace zeltest

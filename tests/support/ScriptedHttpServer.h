#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <juce_core/juce_core.h>

namespace zeltest
{

/** A small HTTP/1.1 server on 127.0.0.1 at a free port, answering each path with a scripted reply
    (one request per connection, "Connection: close"). Unknown paths get 404. Thread-safe; the
    destructor stops promptly even while clients hang on a stalled reply. */
class ScriptedHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        /** Waited before the headers go out. */
        int delayMs = 0;
        /** Headers sent, then nothing until the client gives up or the server stops. */
        bool stall = false;
        /** Announces the full Content-Length, sends half the body and closes. */
        bool closeEarly = false;
        /** Extra header lines, each "Name: value" without the line end. */
        std::vector<std::string> headers;
        /** After the delay, the headers wait until this holds (asked on the server's thread every
            few milliseconds) or the server stops. */
        std::function<bool()> holdUntil;
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();

    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int getPort() const { return port; }
    /** "http://127.0.0.1:<port>" followed by the path. */
    juce::String url(const juce::String& path) const;

    /** The path as it appears on the request line, undecoded (e.g. "/fw/my%20file.img"). */
    void setReply(const juce::String& path, Reply reply);

    /** Each request's target as received, in order of arrival. */
    juce::StringArray getRequestTargets() const;
    int getRequestCount(const juce::String& path) const;

private:
    void acceptLoop();
    void serve(std::unique_ptr<juce::StreamingSocket> socket);
    bool readRequestTarget(juce::StreamingSocket& socket, juce::String& target);
    bool sendAll(juce::StreamingSocket& socket, const char* data, size_t size);
    /** Waits until the time passes or the server stops; false when stopping. */
    bool pause(int milliseconds);

    juce::StreamingSocket listener;
    int port = 0;

    mutable std::mutex lock;
    std::condition_variable stopped;
    std::map<juce::String, Reply> replies;
    juce::StringArray targets;
    std::vector<std::thread> connections;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
};

} // namespace zeltest

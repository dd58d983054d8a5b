#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

namespace quorvel
{

/** The running instance's end of the hand-over: a local socket that takes one command line per
    connection from a process of the same user (`HandOverMessage`), answers that it has it and
    passes it on, all on the message thread. Other users, malformed or oversized messages, and
    peers that stay silent are refused and logged. */
class HandOverServer
{
public:
    using Receiver = std::function<void(const juce::String& commandLine)>;

    static constexpr int maximumConnections = 8;
    static constexpr int connectionTimeoutMs = 2000;

    /** Listens at the socket file, replacing what is there (the caller holds the instance lock,
        so nothing live is). Null, with the reason, when it cannot. */
    static std::unique_ptr<HandOverServer> listenAt(const juce::File& socketFile, juce::String& problem);

    /** Stops listening and removes the socket file. */
    ~HandOverServer();

    HandOverServer(const HandOverServer&) = delete;
    HandOverServer& operator=(const HandOverServer&) = delete;

    /** Takes connections from now on, through the message loop; the receiver gets each
        command line there, after the sender has been answered. Needs the message manager. */
    void start(Receiver receiver);

    /** Connections accepted and not yet answered or dropped. */
    int getNumPendingConnections() const;

private:
    struct Impl;
    explicit HandOverServer(std::shared_ptr<Impl>);

    std::shared_ptr<Impl> impl;
};

} // namespace quorvel

#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/Connection.h"
#include "network/SocketHandle.h"
#include "network/StreamFramer.h"

namespace network
{

/** A TCP connection carrying framed messages, byte-compatible with the
    framework's inter-process connection framing (see StreamFramer).

    One I/O thread per connection reads and writes the socket. Received frames go
    straight into the dispatcher (which copies them), waiting while it is full or holds
    this connection's share, so a flooding peer is held back by TCP rather than losing
    messages or crowding out the other peers; sendMessage only queues the
    frame, up to maximumQueuedBytes, so a peer that stops reading never blocks the
    sender. A peer that leaves queued data unread for stallTimeoutMs, closes, resets
    or breaks the framing loses the connection; the made and lost callbacks run on
    the message thread, never after the connection is destroyed. */
class JuceInterprocessConnection : public Connection, private juce::Thread
{
public:
    static constexpr std::size_t maximumQueuedBytes = 1u << 20;
    static constexpr int stallTimeoutMs = 3000;
    /** How long closing keeps writing what is queued (a goodbye, say) before it cuts. */
    static constexpr int closeFlushMs = 250;

    JuceInterprocessConnection(MadeCallback made, LostCallback lost);
    ~JuceInterprocessConnection() override;

    /** Takes over an accepted socket from the given host. */
    void adoptSocket(SocketHandle acceptedSocket, const juce::String& hostName);
    /** Opens a connection, waiting up to the time-out; in loopback-only mode only to 127.0.0.0/8. */
    bool connectToSocket(const juce::String& hostName, int port, int timeoutMs);
    /** Starts the I/O thread once the connection has its ID; the made callback follows. */
    void startConnection();

    bool sendMessage(const NetworkMessage& message) override;
    void close() override;
    juce::String getHostName() const override { return host; }

private:
    void run() override;
    void runLoop();
    bool readFromSocket();
    bool writeToSocket(bool& progressed);
    void deliverFrame(const std::uint8_t* body, std::size_t size);
    void wake();
    void postLost();

    SocketHandle socket;
    SocketHandle wakeEvent;
    juce::String host;
    StreamFramer framer;
    std::vector<std::uint8_t> readBuffer;

    std::mutex queueMutex;
    std::deque<std::vector<std::uint8_t>> outbound;
    std::size_t queuedBytes = 0;
    std::size_t frontOffset = 0;

    std::atomic<bool> closing{false};
    std::atomic<bool> ended{false};
    std::atomic<juce::int64> closeDeadlineMs{0};
    std::shared_ptr<std::atomic<bool>> alive;

    JUCE_DECLARE_NON_COPYABLE(JuceInterprocessConnection)
};

} // namespace network

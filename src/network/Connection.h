#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include <juce_core/juce_core.h>

#include "network/NetworkMessage.h"

namespace network
{

class MessageDispatcher;

/** One TCP peer.

    A connection gets its ID from the connection list, delivers every received
    message into its dispatcher (none: dropped) and is flagged connected once its
    peer has announced itself; only connected connections receive what is sent to
    every connection. */
class Connection
{
public:
    /** Called on the message thread once the connection is up; the result is not used. */
    using MadeCallback = std::function<int(Connection*)>;
    /** Called on the message thread with the connection ID when the peer is gone. */
    using LostCallback = std::function<void(int)>;

    static constexpr std::uint32_t receiveBufferSize = 65535;

    virtual ~Connection() = default;

    /** Any thread. Hands the message to the connection's transport; false when it
        cannot take it (closed, or too much is already waiting). Never blocks on the peer. */
    virtual bool sendMessage(const NetworkMessage& message) = 0;
    /** Disconnects; the lost callback follows unless the connection is destroyed first. */
    virtual void close() = 0;
    virtual juce::String getHostName() const = 0;

    int getConnectionId() const noexcept { return connectionId; }
    void setConnectionId(int id) noexcept { connectionId = id; }

    bool isConnected() const noexcept { return connected; }
    void setConnected(bool isNowConnected) noexcept { connected = isNowConnected; }

    void registerMessageDispatcher(MessageDispatcher* target) noexcept { dispatcher = target; }
    MessageDispatcher* getMessageDispatcher() const noexcept { return dispatcher; }

protected:
    Connection(MadeCallback made, LostCallback lost);

    std::atomic<int> connectionId{-1};
    std::atomic<bool> connected{false};
    std::atomic<MessageDispatcher*> dispatcher{nullptr};
    MadeCallback madeCallback;
    LostCallback lostCallback;
    NetworkMessage receiveMessage;
};

} // namespace network

#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include <juce_events/juce_events.h>

#include "network/IMessageDispatcher.h"
#include "network/MessageClientMap.h"

namespace network
{

/** Moves received messages from the network threads to the message thread.

    dispatch() queues a copy under the lock (at most the maximum; the newest is
    dropped beyond it); the message thread empties the queue into the map. One
    callback delivers at most maxMessagesPerCallback messages and then leaves the
    rest for the next, so a flood never holds the message thread in one drain.

    A stream connection calls dispatchWhenRoom() instead: it waits while the queue
    is full, so the peer is slowed by the transport's flow control and no message
    of a reliable stream is lost (its last "set" least of all). */
class MessageDispatcher : public IMessageDispatcher, private juce::AsyncUpdater
{
public:
    static constexpr int maxMessagesPerCallback = 64;

    MessageDispatcher(MessageClientMap& map, std::uint32_t maximumQueueLength);
    ~MessageDispatcher() override;

    /** Any thread: queues a copy, or drops it when the queue is full. */
    void dispatch(const NetworkMessage& message) override;

    /** Any thread but the message thread: queues a copy, waiting for room while the queue is
        full; false (nothing queued) once giveUp() answers true. */
    bool dispatchWhenRoom(const NetworkMessage& message, const std::function<bool()>& giveUp);

    /** Discards every queued message. */
    void cancelQueue();

    /** Hands the message to the map at once, on the calling thread, without copying. */
    void dispatchAsync(const NetworkMessage& message);

    std::size_t getNumQueued() const;

private:
    void handleAsyncUpdate() override;

    juce::CriticalSection lock;
    juce::WaitableEvent roomMade{true};
    const std::uint32_t maximumQueueLength;
    std::deque<NetworkMessage> queue;
    MessageClientMap& messageMap;
    // A handler may destroy this dispatcher (a goodbye removing the node that owns it).
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE(MessageDispatcher)
};

} // namespace network

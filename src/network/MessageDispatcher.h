#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <juce_events/juce_events.h>

#include "network/IMessageDispatcher.h"
#include "network/MessageClientMap.h"

namespace network
{

/** Moves received messages from the network threads to the message thread.

    dispatch() queues a copy under the lock (at most the maximum; the newest is
    dropped beyond it); the message thread empties the queue into the map, in
    arrival order, at most maxMessagesPerTurn messages per turn of its run loop.
    The queue wakes the loop through a descriptor of its own that stays readable
    while messages wait, so the loop serves everything else it watches (signals,
    the X connection, posted messages) between two shares, however fast messages
    come. A posted message would not do: the framework runs posted messages until
    none is left before it looks at any descriptor again, so one that posts itself
    again while a peer keeps the queue full would hold the loop for as long.

    A stream connection calls dispatchWhenRoom() instead: it waits while the queue
    is full, so the peer is slowed by the transport's flow control and no message
    of a reliable stream is lost (its last "set" least of all). */
class MessageDispatcher : public IMessageDispatcher, private juce::AsyncUpdater
{
public:
    static constexpr int maxMessagesPerTurn = 64;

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
    /** Message thread: delivers one share of the queue. */
    void handleAsyncUpdate() override;
    void push(const NetworkMessage& message);
    void wakeMessageThread();
    void clearWake();

    mutable std::mutex lock;
    std::condition_variable roomMade;
    const std::uint32_t maximumQueueLength;
    std::deque<NetworkMessage> queue;
    MessageClientMap& messageMap;
    /** Readable while messages wait; -1 when none could be had, and posted messages wake the loop. */
    int wakeDescriptor = -1;
    // A handler may destroy this dispatcher (a goodbye removing the node that owns it).
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE(MessageDispatcher)
};

} // namespace network

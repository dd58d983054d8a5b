#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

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
    is full or already holds maxQueuedPerStream of that connection's messages, so
    the peer is slowed by the transport's flow control, no message of a reliable
    stream is lost (its last "set" least of all), and a peer that sends without
    pause leaves room for the others' requests. */
class MessageDispatcher : public IMessageDispatcher, private juce::AsyncUpdater
{
public:
    static constexpr int maxMessagesPerTurn = 64;

    MessageDispatcher(MessageClientMap& map, std::uint32_t maximumQueueLength);
    ~MessageDispatcher() override;

    /** Any thread: queues a copy, or drops it when the queue is full (room that a
        waiting stream is owed counts as taken). */
    void dispatch(const NetworkMessage& message) override;

    /** Any thread but the message thread: queues a copy, waiting while the queue is full
        or holds the stream's share; false (nothing queued) once giveUp() answers true. The
        stream is the message's connection ID. */
    bool dispatchWhenRoom(const NetworkMessage& message, const std::function<bool()>& giveUp);

    /** Discards every queued message. */
    void cancelQueue();

    /** Hands the message to the map at once, on the calling thread, without copying. */
    void dispatchAsync(const NetworkMessage& message);

    std::size_t getNumQueued() const;
    /** How many of one stream's messages may wait at once. */
    std::uint32_t getMaxQueuedPerStream() const noexcept { return maxQueuedPerStream; }

private:
    struct Queued
    {
        NetworkMessage message;
        bool fromStream = false;
    };

    /** Message thread: delivers one share of the queue. */
    void handleAsyncUpdate() override;
    bool hasRoomFor(const NetworkMessage& message) const;
    void push(const NetworkMessage& message, bool fromStream);
    void wakeMessageThread();
    void clearWake();

    mutable std::mutex lock;
    std::condition_variable roomMade;
    const std::uint32_t maximumQueueLength;
    const std::uint32_t maxQueuedPerStream;
    std::deque<Queued> queue;
    std::unordered_map<std::int32_t, std::uint32_t> queuedPerStream;
    int streamsWaiting = 0;
    MessageClientMap& messageMap;
    /** Readable while messages wait; -1 when none could be had, and posted messages wake the loop. */
    int wakeDescriptor = -1;
    // A handler may destroy this dispatcher (a goodbye removing the node that owns it).
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE(MessageDispatcher)
};

} // namespace network

/*
 * Carries messages from the network threads to the message thread through one bounded queue under
 * one mutex. Datagrams enter by dispatch and streams by dispatchWhenRoom, both ending in push;
 * handleAsyncUpdate takes messages out in arrival order and runs the map's handlers with the mutex
 * released. The per-stream counts change together with the queue, under the same mutex. Taking a
 * message out wakes the waiting streams through roomMade.
 */
#include "network/MessageDispatcher.h"

#include <algorithm>
#include <chrono>

#include <sys/eventfd.h>
#include <unistd.h>

namespace network
{

// Each stream may hold a quarter of the queue, but at least one message: a maximum of 256 gives
// 64, while a maximum of 3, whose quarter rounds down to 0, gives 1.
MessageDispatcher::MessageDispatcher(MessageClientMap& map, std::uint32_t maximumQueue)
    : maximumQueueLength(maximumQueue), maxQueuedPerStream(std::max<std::uint32_t>(1, maximumQueue / 4)),
      messageMap(map)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    wakeDescriptor = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeDescriptor < 0)
        return;
    juce::LinuxEventLoop::registerFdCallback(wakeDescriptor,
                                             [this, token = alive](int)
                                             {
                                                 if (*token)
                                                     handleAsyncUpdate();
                                             });
}

MessageDispatcher::~MessageDispatcher()
{
    *alive = false;
    if (wakeDescriptor >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback(wakeDescriptor);
        ::close(wakeDescriptor);
    }
    cancelPendingUpdate();
}

void MessageDispatcher::dispatch(const NetworkMessage& message)
{
    // With a maximum of 100, 98 queued messages and 2 waiting streams already make a datagram
    // drop.
    const std::lock_guard<std::mutex> guard(lock);
    // Room owed to a waiting stream is not handed to a datagram, which would always be there first.
    if (queue.size() + static_cast<std::size_t>(streamsWaiting) >= maximumQueueLength)
        return;
    push(message, false);
}

bool MessageDispatcher::dispatchWhenRoom(const NetworkMessage& message, const std::function<bool()>& giveUp)
{
    // The wait is cut short now and then to ask giveUp, so a closing connection is never held here.
    static constexpr std::chrono::milliseconds recheck{10};
    std::unique_lock<std::mutex> guard(lock);
    if (hasRoomFor(message))
    {
        push(message, true);
        return true;
    }

    ++streamsWaiting;
    for (;;)
    {
        // giveUp runs without the lock, so it cannot hold up other producers or the message
        // thread. It is asked before each wait, so a connection already closing leaves without
        // waiting.
        guard.unlock();
        const bool givingUp = giveUp();
        guard.lock();
        if (givingUp)
        {
            --streamsWaiting;
            return false;
        }
        // Room is tested again after a notification, a time-out or a spurious wake-up alike, so
        // they need not be told apart.
        roomMade.wait_for(guard, recheck);
        if (hasRoomFor(message))
        {
            --streamsWaiting;
            push(message, true);
            return true;
        }
    }
}

// The caller holds the lock and must push before releasing it, or another thread could take the
// room.
bool MessageDispatcher::hasRoomFor(const NetworkMessage& message) const
{
    if (queue.size() >= maximumQueueLength)
        return false;
    const auto stream = queuedPerStream.find(message.getPortOrConnection());
    return stream == queuedPerStream.end() || stream->second < maxQueuedPerStream;
}

void MessageDispatcher::push(const NetworkMessage& message, bool fromStream)
{
    queue.push_back({message, fromStream});
    if (fromStream)
        ++queuedPerStream[message.getPortOrConnection()];
    // With a descriptor, it stays readable until the queue is found empty: only the first message wakes.
    if (wakeDescriptor < 0 || queue.size() == 1)
        wakeMessageThread();
}

void MessageDispatcher::wakeMessageThread()
{
    if (wakeDescriptor < 0)
    {
        triggerAsyncUpdate();
        return;
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeDescriptor, &one, sizeof(one));
}

void MessageDispatcher::clearWake()
{
    std::uint64_t count = 0;
    if (wakeDescriptor >= 0)
    {
        [[maybe_unused]] const auto drained = ::read(wakeDescriptor, &count, sizeof(count));
    }
}

void MessageDispatcher::cancelQueue()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Both are cleared under one lock; counts left behind would keep charging streams for
        // messages that are gone.
        queue.clear();
        queuedPerStream.clear();
    }
    roomMade.notify_all();
}

void MessageDispatcher::dispatchAsync(const NetworkMessage& message)
{
    auto stream = NetworkStream::forReading(message);
    messageMap.handleMessage(stream);
}

std::size_t MessageDispatcher::getNumQueued() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return queue.size();
}

void MessageDispatcher::handleAsyncUpdate()
{
    // Held locally because the member is gone once a handler destroys the dispatcher.
    const auto stillAlive = alive;
    // 150 waiting messages take three turns, of 64, 64 and 22; the third then finds the queue
    // empty and clears the wake-up.
    for (int delivered = 0; delivered < maxMessagesPerTurn; ++delivered)
    {
        NetworkMessage message;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (queue.empty())
            {
                // Under the lock, so a message queued meanwhile wakes the loop again.
                clearWake();
                return;
            }
            auto& oldest = queue.front();
            if (oldest.fromStream)
            {
                const auto stream = queuedPerStream.find(oldest.message.getPortOrConnection());
                if (stream != queuedPerStream.end() && --stream->second == 0)
                    queuedPerStream.erase(stream);
            }
            // Moved out only after the stream's share is given back, since the connection ID is
            // read from the message.
            message = std::move(oldest.message);
            queue.pop_front();
        }
        roomMade.notify_all();

        auto stream = NetworkStream::forReading(message);
        messageMap.handleMessage(stream);
        if (!*stillAlive)
            return;
    }

    // With a descriptor the loop comes back on its own while messages wait.
    const std::lock_guard<std::mutex> guard(lock);
    if (wakeDescriptor < 0 && !queue.empty())
        triggerAsyncUpdate();
}

} // namespace network

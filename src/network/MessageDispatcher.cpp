#include "network/MessageDispatcher.h"

namespace network
{

MessageDispatcher::MessageDispatcher(MessageClientMap& map, std::uint32_t maximumQueue)
    : maximumQueueLength(maximumQueue), messageMap(map)
{
}

MessageDispatcher::~MessageDispatcher()
{
    *alive = false;
    cancelPendingUpdate();
}

void MessageDispatcher::dispatch(const NetworkMessage& message)
{
    const juce::ScopedLock sl(lock);
    if (queue.size() >= maximumQueueLength)
        return;
    queue.push_back(message);
    triggerAsyncUpdate();
}

bool MessageDispatcher::dispatchWhenRoom(const NetworkMessage& message, const std::function<bool()>& giveUp)
{
    // Polled rather than waited for alone, so a closing connection is never held here.
    static constexpr int recheckMs = 10;
    for (;;)
    {
        {
            const juce::ScopedLock sl(lock);
            if (queue.size() < maximumQueueLength)
            {
                queue.push_back(message);
                triggerAsyncUpdate();
                return true;
            }
            roomMade.reset();
        }
        if (giveUp())
            return false;
        roomMade.wait(recheckMs);
    }
}

void MessageDispatcher::cancelQueue()
{
    const juce::ScopedLock sl(lock);
    queue.clear();
    roomMade.signal();
}

void MessageDispatcher::dispatchAsync(const NetworkMessage& message)
{
    auto stream = NetworkStream::forReading(message);
    messageMap.handleMessage(stream);
}

std::size_t MessageDispatcher::getNumQueued() const
{
    const juce::ScopedLock sl(lock);
    return queue.size();
}

void MessageDispatcher::handleAsyncUpdate()
{
    const auto stillAlive = alive;
    for (int delivered = 0; delivered < maxMessagesPerCallback; ++delivered)
    {
        NetworkMessage message;
        {
            const juce::ScopedLock sl(lock);
            if (queue.empty())
                return;
            message = std::move(queue.front());
            queue.pop_front();
            roomMade.signal();
        }

        auto stream = NetworkStream::forReading(message);
        messageMap.handleMessage(stream);
        if (!*stillAlive)
            return;
    }

    const juce::ScopedLock sl(lock);
    if (!queue.empty())
        triggerAsyncUpdate();
}

} // namespace network

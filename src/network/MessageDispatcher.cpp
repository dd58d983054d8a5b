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

void MessageDispatcher::cancelQueue()
{
    const juce::ScopedLock sl(lock);
    queue.clear();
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

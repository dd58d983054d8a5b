/*
 * Finds the handler for a message's first byte under the lock, then runs it with the lock
 * released.
 */
#include "network/MessageClientMap.h"

#include "network/Binary.h"

namespace network
{

void MessageClientMap::handleMessage(NetworkStream& stream)
{
    try
    {
        std::uint8_t messageType = 0;
        Binary<std::uint8_t>::deserialise(&messageType, stream);

        // This shared copy keeps the handler alive if it replaces or removes itself while running.
        std::shared_ptr<AbstractHandler> handler;
        {
            const juce::ScopedLock sl(lock);
            auto it = handlers.find(static_cast<int>(messageType));
            if (it == handlers.end())
                return;
            handler = it->second;
        }

        // The handler decodes the whole message, type byte included, so reading starts over.
        stream.rewind();
        handler->call(stream);
    }
    catch (...)
    {
        // A malformed or unexpected message is dropped; the next one is delivered normally.
    }
}

bool MessageClientMap::hasHandlerFor(int messageType) const
{
    const juce::ScopedLock sl(lock);
    return handlers.find(messageType) != handlers.end();
}

} // namespace network

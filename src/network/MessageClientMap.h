#pragma once

#include <functional>
#include <map>
#include <memory>

#include <juce_core/juce_core.h>

#include "network/NetworkStream.h"

namespace network
{

/** Delivers a received message to the handler registered for its type, the first
    payload byte.

    A handler is registered per message class:

        map.registerMessageHandler<AnnounceMessage>([](const AnnounceMessage& m) { ... });

    The class must be default-constructible, expose `static constexpr std::uint8_t
    messageType` (the first payload byte it is dispatched on) and decode itself in
    `deserialise(NetworkStream&)`. The handler gets a freshly decoded message that
    lives only during the call; anything the handler throws, like a decoding error,
    drops that one message. Registering replaces the previous handler of the type,
    an empty function removes it, and a handler may (un)register handlers while it runs. */
class MessageClientMap
{
public:
    class AbstractHandler
    {
    public:
        virtual ~AbstractHandler() = default;
        virtual void call(NetworkStream& stream) = 0;
    };

    template <typename T> class Handler : public AbstractHandler
    {
    public:
        explicit Handler(std::function<void(const T&)> f) : function(std::move(f)) {}

        void call(NetworkStream& stream) override
        {
            T message;
            message.deserialise(stream);
            function(message);
        }

    private:
        std::function<void(const T&)> function;
    };

    MessageClientMap() = default;
    virtual ~MessageClientMap() = default;

    template <typename T> void registerMessageHandler(std::function<void(const T&)> function)
    {
        const juce::ScopedLock sl(lock);
        handlers.erase(static_cast<int>(T::messageType));
        if (function)
            handlers[static_cast<int>(T::messageType)] = std::make_shared<Handler<T>>(std::move(function));
    }

    /** Message thread. Reads the type byte and calls its handler with the whole
        stream; an empty message, a type without handler and anything a handler
        throws drop the message silently. */
    void handleMessage(NetworkStream& stream);

    bool hasHandlerFor(int messageType) const;

private:
    juce::CriticalSection lock;
    std::map<int, std::shared_ptr<AbstractHandler>> handlers;

    JUCE_DECLARE_NON_COPYABLE(MessageClientMap)
};

} // namespace network

#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/Binary.h"
#include "network/NetworkStream.h"

namespace network
{

/** The root of every network message: a record whose registered fields
    ("attributes") are written one after another in registration order and read
    back the same way. The first attribute is always the type byte.

    Subclasses register their fields in their constructors and, because an
    attribute points into its own message, re-register them in their copy
    constructors; assignment copies values only. */
class BaseMessage
{
public:
    struct Attribute
    {
        void* field;
        void (*serialise)(const void* field, NetworkStream& stream);
        void (*deserialise)(void* field, NetworkStream& stream);
    };

    virtual ~BaseMessage() = default;

    /** Appends the message at the stream's write position; raises
        QuorvelNetworkException ("stream too small for writing data") when it does not fit. */
    virtual void serialise(NetworkStream& stream) const;
    /** Fills the message from the stream's read position; takes the stream's origin first.
        Raises QuorvelNetworkException ("stream has not enough data to read") on short data. */
    virtual void deserialise(NetworkStream& stream);

    std::uint8_t getType() const noexcept { return type; }

    const juce::String& getHost() const noexcept { return host; }
    void setHost(const juce::String& newHost) { host = newHost; }
    std::int32_t getPortOrConnection() const noexcept { return portOrConnection; }
    void setPortOrConnection(std::int32_t value) noexcept { portOrConnection = value; }
    TransportKind getTransportKind() const noexcept { return transportKind; }
    void setTransportKind(TransportKind kind) noexcept { transportKind = kind; }

protected:
    BaseMessage();
    BaseMessage(const BaseMessage& other);
    BaseMessage& operator=(const BaseMessage& other);

    template <typename T> void addAttribute(T& field)
    {
        attributes.push_back({&field, &serialiseField<T>, &deserialiseField<T>});
    }

    std::uint8_t type = 0;

private:
    template <typename T> static void serialiseField(const void* field, NetworkStream& stream)
    {
        Binary<T>::serialise(static_cast<const T*>(field), stream);
    }

    template <typename T> static void deserialiseField(void* field, NetworkStream& stream)
    {
        Binary<T>::deserialise(static_cast<T*>(field), stream);
    }

    juce::String host;
    std::int32_t portOrConnection = 0;
    TransportKind transportKind = datagramTransport;
    std::vector<Attribute> attributes;
};

} // namespace network

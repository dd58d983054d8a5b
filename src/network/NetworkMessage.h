#pragma once

#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

namespace network
{

/** How a message travelled: as one datagram or inside a TCP connection's stream. */
enum TransportKind : std::int32_t
{
    datagramTransport = 0,
    connectionTransport = 1
};

/** One message in transit: a fixed-capacity byte buffer with the number of valid
    bytes, and where it came from or goes to.

    A copy owns only the valid bytes (its capacity is the source's size), so the
    dispatcher's queue never holds a full receive buffer per queued datagram. */
class NetworkMessage
{
public:
    /** The port-or-connection value of a received datagram. No connection takes a
        negative ID, so a reply addressed to it reaches no TCP peer. */
    static constexpr std::int32_t datagramConnectionId = -1;

    NetworkMessage() = default;
    /** A zero-filled buffer of the given capacity, size 0. */
    explicit NetworkMessage(std::uint32_t capacity, TransportKind kind = datagramTransport);

    NetworkMessage(const NetworkMessage& other);
    NetworkMessage& operator=(const NetworkMessage& other);
    NetworkMessage(NetworkMessage&&) noexcept = default;
    NetworkMessage& operator=(NetworkMessage&&) noexcept = default;

    std::uint8_t* getData() noexcept { return buffer.get(); }
    const std::uint8_t* getData() const noexcept { return buffer.get(); }
    std::uint32_t getCapacity() const noexcept { return capacity; }

    std::uint32_t getSize() const noexcept { return size; }
    /** Sets the number of valid bytes; clamped to the capacity. */
    void setSize(std::uint32_t newSize) noexcept;

    /** Copies bytes into the start of the buffer and sets the size; the count is clamped to the capacity. */
    void setData(const void* data, std::size_t numBytes) noexcept;

    const juce::String& getHost() const noexcept { return host; }
    void setHost(const juce::String& newHost) { host = newHost; }

    std::int32_t getPortOrConnection() const noexcept { return portOrConnection; }
    void setPortOrConnection(std::int32_t value) noexcept { portOrConnection = value; }

    TransportKind getTransportKind() const noexcept { return transportKind; }
    void setTransportKind(TransportKind kind) noexcept { transportKind = kind; }

private:
    std::unique_ptr<std::uint8_t[]> buffer;
    std::uint32_t capacity = 0;
    std::uint32_t size = 0;
    juce::String host;
    std::int32_t portOrConnection = 0;
    TransportKind transportKind = datagramTransport;
};

} // namespace network

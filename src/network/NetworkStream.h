#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

#include "network/NetworkMessage.h"

namespace network
{

/** A cursor over the buffer of a NetworkMessage, which it does not own.

    The unread data lies between the read and the write position; writes may go up
    to the buffer limit. Every read and write checks its bounds first and raises
    QuorvelNetworkException instead of touching a byte outside them. */
class NetworkStream
{
public:
    /** An empty stream over the message's whole capacity, for encoding into it. */
    static NetworkStream forWriting(NetworkMessage& message);
    /** A stream over the message's valid bytes, for decoding them. */
    static NetworkStream forReading(const NetworkMessage& message);
    /** A stream over raw received bytes, with the given origin. */
    static NetworkStream forReading(const std::uint8_t* data, std::size_t size, const juce::String& host,
                                    std::int32_t portOrConnection, TransportKind kind);

    /** Appends bytes; raises "stream too small for writing data" when they do not fit. */
    void write(const void* data, std::size_t numBytes);
    /** Takes bytes from the read position; raises "stream has not enough data to read". */
    void read(void* destination, std::size_t numBytes);
    /** Advances the read position; raises like read(). */
    void skip(std::size_t numBytes);
    /** Sets the read position back to the start of the buffer. */
    void rewind() noexcept { readPosition = bufferStart; }

    std::size_t getNumBytesAvailable() const noexcept
    {
        return static_cast<std::size_t>(writePosition - readPosition);
    }
    std::size_t getSpaceLeft() const noexcept
    {
        return static_cast<std::size_t>(bufferLimit - writePosition);
    }
    /** Bytes between the start of the buffer and the write position. */
    std::size_t getTotalSize() const noexcept
    {
        return static_cast<std::size_t>(writePosition - bufferStart);
    }

    const std::uint8_t* getReadPosition() const noexcept { return readPosition; }
    const std::uint8_t* getBufferStart() const noexcept { return bufferStart; }

    const juce::String& getHost() const noexcept { return host; }
    void setHost(const juce::String& newHost) { host = newHost; }
    std::int32_t getPortOrConnection() const noexcept { return portOrConnection; }
    void setPortOrConnection(std::int32_t value) noexcept { portOrConnection = value; }
    TransportKind getTransportKind() const noexcept { return transportKind; }
    void setTransportKind(TransportKind kind) noexcept { transportKind = kind; }

    static const char* const notEnoughDataText;
    static const char* const tooSmallText;

private:
    NetworkStream(std::uint8_t* start, std::uint8_t* end, std::uint8_t* limit);

    juce::String host;
    std::int32_t portOrConnection = 0;
    TransportKind transportKind = datagramTransport;
    std::uint8_t* readPosition;
    std::uint8_t* writePosition;
    std::uint8_t* bufferStart;
    std::uint8_t* bufferLimit;
};

} // namespace network

/*
 * Reads and writes message bytes through bounds-checked positions in a buffer owned elsewhere,
 * which must outlive the stream. The factory functions set the positions and copy the message's
 * origin; write() then advances the write position and read() or skip() the read position.
 */
#include "network/NetworkStream.h"

#include <cstring>

#include "network/QuorvelNetworkException.h"

namespace network
{

const char* const NetworkStream::notEnoughDataText = "stream has not enough data to read";
const char* const NetworkStream::tooSmallText = "stream too small for writing data";

NetworkStream::NetworkStream(std::uint8_t* start, std::uint8_t* end, std::uint8_t* limit)
    : readPosition(start), writePosition(end), bufferStart(start), bufferLimit(limit)
{
}

NetworkStream NetworkStream::forWriting(NetworkMessage& message)
{
    auto* start = message.getData();
    // Start and end coincide, so nothing is readable until write() moves the end; the message's
    // own size is not updated.
    NetworkStream stream(start, start, start + message.getCapacity());
    stream.host = message.getHost();
    stream.portOrConnection = message.getPortOrConnection();
    stream.transportKind = message.getTransportKind();
    return stream;
}

NetworkStream NetworkStream::forReading(const NetworkMessage& message)
{
    return forReading(message.getData(), message.getSize(), message.getHost(), message.getPortOrConnection(),
                      message.getTransportKind());
}

NetworkStream NetworkStream::forReading(const std::uint8_t* data, std::size_t size, const juce::String& host,
                                        std::int32_t portOrConnection, TransportKind kind)
{
    // A reading stream never writes, so the limit is its end and the cast is never used to modify.
    auto* start = const_cast<std::uint8_t*>(data);
    // End and limit coincide, so the space left is 0 and writing even one byte throws.
    NetworkStream stream(start, start + size, start + size);
    stream.host = host;
    stream.portOrConnection = portOrConnection;
    stream.transportKind = kind;
    return stream;
}

void NetworkStream::write(const void* data, std::size_t numBytes)
{
    // Compares counts before moving any pointer, so a failed write leaves the position and earlier
    // bytes as they were.
    if (numBytes > getSpaceLeft())
        throw QuorvelNetworkException(tooSmallText);
    if (numBytes > 0)
        std::memcpy(writePosition, data, numBytes);
    writePosition += numBytes;
}

void NetworkStream::read(void* destination, std::size_t numBytes)
{
    if (numBytes > getNumBytesAvailable())
        throw QuorvelNetworkException(notEnoughDataText);
    // An empty message may have a null buffer, which memcpy must not be given even for zero bytes.
    if (numBytes > 0)
        std::memcpy(destination, readPosition, numBytes);
    readPosition += numBytes;
}

void NetworkStream::skip(std::size_t numBytes)
{
    if (numBytes > getNumBytesAvailable())
        throw QuorvelNetworkException(notEnoughDataText);
    readPosition += numBytes;
}

} // namespace network

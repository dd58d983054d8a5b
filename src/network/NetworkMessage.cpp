/*
 * Manages the bytes of a message in transit, clamping each size to the buffer's capacity and
 * making deep copies.
 */
#include "network/NetworkMessage.h"

#include <algorithm>
#include <cstring>

namespace network
{

NetworkMessage::NetworkMessage(std::uint32_t bufferCapacity, TransportKind kind)
    : buffer(new std::uint8_t[bufferCapacity]()), capacity(bufferCapacity), transportKind(kind)
{
}

// Copying 5 valid bytes out of a 65000-byte buffer gives capacity 5, so the copy has no room to
// grow.
NetworkMessage::NetworkMessage(const NetworkMessage& other)
    : buffer(other.size > 0 ? new std::uint8_t[other.size] : nullptr), capacity(other.size), size(other.size),
      host(other.host), portOrConnection(other.portOrConnection), transportKind(other.transportKind)
{
    if (size > 0)
        std::memcpy(buffer.get(), other.buffer.get(), size);
}

NetworkMessage& NetworkMessage::operator=(const NetworkMessage& other)
{
    if (this != &other)
    {
        // Allocating in a temporary first leaves this message unchanged if the allocation throws.
        NetworkMessage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void NetworkMessage::setSize(std::uint32_t newSize) noexcept
{
    size = std::min(newSize, capacity);
}

void NetworkMessage::setData(const void* data, std::size_t numBytes) noexcept
{
    // Bytes beyond the capacity are cut off without an error.
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(numBytes, capacity));
    if (count > 0)
        std::memcpy(buffer.get(), data, count);
    size = count;
}

} // namespace network

#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "network/NetworkStream.h"
#include "network/NodeType.h"

namespace network
{

/** The field codecs of the network messages: big-endian numbers, a one-byte bool
    and length-prefixed NUL-terminated UTF-8 text. Each pair checks its bounds
    through the stream, so a short buffer raises instead of being overrun. */
template <typename T> struct Binary;

namespace detail
{
void writeBigEndian(std::uint64_t value, int numBytes, NetworkStream& stream);
std::uint64_t readBigEndian(int numBytes, NetworkStream& stream);
} // namespace detail

template <> struct Binary<char>
{
    static void serialise(const char* field, NetworkStream& stream) { stream.write(field, 1); }
    static void deserialise(char* field, NetworkStream& stream) { stream.read(field, 1); }
};

template <> struct Binary<std::uint8_t>
{
    static void serialise(const std::uint8_t* field, NetworkStream& stream) { stream.write(field, 1); }
    static void deserialise(std::uint8_t* field, NetworkStream& stream) { stream.read(field, 1); }
};

template <> struct Binary<bool>
{
    static void serialise(const bool* field, NetworkStream& stream)
    {
        const std::uint8_t byte = *field ? 1 : 0;
        stream.write(&byte, 1);
    }

    /** Any non-zero byte reads as true. */
    static void deserialise(bool* field, NetworkStream& stream)
    {
        std::uint8_t byte = 0;
        stream.read(&byte, 1);
        *field = byte != 0;
    }
};

template <> struct Binary<std::uint32_t>
{
    static void serialise(const std::uint32_t* field, NetworkStream& stream)
    {
        detail::writeBigEndian(*field, 4, stream);
    }
    static void deserialise(std::uint32_t* field, NetworkStream& stream)
    {
        *field = static_cast<std::uint32_t>(detail::readBigEndian(4, stream));
    }
};

template <> struct Binary<std::uint64_t>
{
    static void serialise(const std::uint64_t* field, NetworkStream& stream)
    {
        detail::writeBigEndian(*field, 8, stream);
    }
    static void deserialise(std::uint64_t* field, NetworkStream& stream)
    {
        *field = detail::readBigEndian(8, stream);
    }
};

template <> struct Binary<double>
{
    static void serialise(const double* field, NetworkStream& stream);
    static void deserialise(double* field, NetworkStream& stream);
};

template <> struct Binary<NodeType>
{
    static void serialise(const NodeType* field, NetworkStream& stream)
    {
        detail::writeBigEndian(static_cast<std::uint32_t>(*field), 4, stream);
    }
    static void deserialise(NodeType* field, NetworkStream& stream)
    {
        *field = static_cast<NodeType>(static_cast<std::int32_t>(detail::readBigEndian(4, stream)));
    }
};

template <> struct Binary<juce::String>
{
    /** Length L = UTF-8 bytes + 1, then the bytes and a NUL. */
    static void serialise(const juce::String* field, NetworkStream& stream);
    /** The text ends at the first NUL among the L bytes, or after all of them. */
    static void deserialise(juce::String* field, NetworkStream& stream);
};

} // namespace network

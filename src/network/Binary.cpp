/*
 * Turns single message fields into bytes and back through a NetworkStream. Numbers go through the
 * two big-endian helpers, whatever the host's byte order; text adds a length in front, and its
 * reader checks that length before touching the bytes.
 */
#include "network/Binary.h"

#include <cstring>
#include <string>

#include "network/QuorvelNetworkException.h"
#include "utility/Utf8.h"

namespace network
{

namespace detail
{

// Fills the buffer from the last byte back, low bits first: 0x1234 in 4 bytes becomes 00 00 12 34.
// The buffer limits numBytes to 8, and higher bits that do not fit are dropped.
void writeBigEndian(std::uint64_t value, int numBytes, NetworkStream& stream)
{
    std::uint8_t bytes[8];
    for (int i = numBytes - 1; i >= 0; --i)
    {
        bytes[i] = static_cast<std::uint8_t>(value & 0xff);
        value >>= 8;
    }
    stream.write(bytes, static_cast<std::size_t>(numBytes));
}

std::uint64_t readBigEndian(int numBytes, NetworkStream& stream)
{
    std::uint8_t bytes[8];
    stream.read(bytes, static_cast<std::size_t>(numBytes));
    std::uint64_t value = 0;
    for (int i = 0; i < numBytes; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace detail

void Binary<double>::serialise(const double* field, NetworkStream& stream)
{
    std::uint64_t bits = 0;
    // Copying the bits keeps the exact pattern, NaN included, without breaking the aliasing rules.
    std::memcpy(&bits, field, sizeof(bits));
    detail::writeBigEndian(bits, 8, stream);
}

void Binary<double>::deserialise(double* field, NetworkStream& stream)
{
    const auto bits = detail::readBigEndian(8, stream);
    std::memcpy(field, &bits, sizeof(bits));
}

void Binary<juce::String>::serialise(const juce::String* field, NetworkStream& stream)
{
    const auto utf8 = field->toUTF8();
    const auto numBytes = std::strlen(utf8.getAddress());
    // The NUL counts towards the length: "AB" is sent as 3, then 41 42 00, and an empty text as 1
    // and a NUL.
    const auto length = static_cast<std::uint32_t>(numBytes + 1);
    detail::writeBigEndian(length, 4, stream);
    // Byte by byte, each with its own check, so a short buffer keeps what fitted.
    for (std::size_t i = 0; i < length; ++i)
        stream.write(utf8.getAddress() + i, 1);
}

void Binary<juce::String>::deserialise(juce::String* field, NetworkStream& stream)
{
    const auto length = static_cast<std::uint32_t>(detail::readBigEndian(4, stream));
    // The search below reads the stream's memory directly, so the claimed length must be checked
    // first.
    if (length > stream.getNumBytesAvailable())
        throw QuorvelNetworkException(NetworkStream::notEnoughDataText);

    const auto* bytes = stream.getReadPosition();
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(bytes, 0, length));
    const auto textBytes =
        nul != nullptr ? static_cast<std::size_t>(nul - bytes) : static_cast<std::size_t>(length);

    // The framework's text class trusts its UTF-8 input (a malformed sequence makes it
    // write past its allocation), so a peer's text is made well-formed first.
    const auto text = utility::Utf8::makeWellFormed(bytes, textBytes);
    *field = text.empty() ? juce::String() : juce::String(juce::CharPointer_UTF8(text.c_str()));
    // Skips all the bytes counted, also those after an early NUL, so the next field starts in the
    // right place.
    stream.skip(length);
}

} // namespace network

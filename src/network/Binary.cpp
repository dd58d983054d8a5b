#include "network/Binary.h"

#include <cstring>
#include <string>

#include "network/QuorvelNetworkException.h"

namespace network
{

namespace detail
{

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

namespace
{
/** The bytes with every malformed, overlong, surrogate or out-of-range sequence
    replaced by U+FFFD; well-formed text comes back unchanged. */
std::string makeWellFormedUtf8(const std::uint8_t* bytes, std::size_t size)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(size);

    std::size_t i = 0;
    while (i < size)
    {
        const auto lead = bytes[i];
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80)
        {
            result.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            minimum = 0x80;
            codePoint = lead & 0x1Fu;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            minimum = 0x800;
            codePoint = lead & 0x0Fu;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            minimum = 0x10000;
            codePoint = lead & 0x07u;
        }

        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            const auto next = bytes[i + k];
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        valid = valid && codePoint >= minimum && codePoint <= 0x10FFFF &&
                (codePoint < 0xD800 || codePoint > 0xDFFF);

        if (valid)
        {
            result.append(reinterpret_cast<const char*>(bytes + i), length);
            i += length;
        }
        else
        {
            result.append(replacement);
            ++i;
        }
    }
    return result;
}
} // namespace

void Binary<double>::serialise(const double* field, NetworkStream& stream)
{
    std::uint64_t bits = 0;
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
    const auto length = static_cast<std::uint32_t>(numBytes + 1);
    detail::writeBigEndian(length, 4, stream);
    // Byte by byte, each with its own check, so a short buffer keeps what fitted.
    for (std::size_t i = 0; i < length; ++i)
        stream.write(utf8.getAddress() + i, 1);
}

void Binary<juce::String>::deserialise(juce::String* field, NetworkStream& stream)
{
    const auto length = static_cast<std::uint32_t>(detail::readBigEndian(4, stream));
    if (length > stream.getNumBytesAvailable())
        throw QuorvelNetworkException(NetworkStream::notEnoughDataText);

    const auto* bytes = stream.getReadPosition();
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(bytes, 0, length));
    const auto textBytes =
        nul != nullptr ? static_cast<std::size_t>(nul - bytes) : static_cast<std::size_t>(length);

    // The framework's text class trusts its UTF-8 input (a malformed sequence makes it
    // write past its allocation), so a peer's text is made well-formed first.
    const auto text = makeWellFormedUtf8(bytes, textBytes);
    *field = text.empty() ? juce::String() : juce::String(juce::CharPointer_UTF8(text.c_str()));
    stream.skip(length);
}

} // namespace network

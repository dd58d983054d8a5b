/*
 * Validates UTF-8 one sequence at a time: sequenceLength judges the front of the bytes, and the
 * other methods advance by the length it returns. On a 0, isWellFormed stops, while makeWellFormed
 * writes a replacement and goes on.
 */
#include "utility/Utf8.h"

namespace utility
{

std::size_t Utf8::sequenceLength(const std::uint8_t* bytes, std::size_t available) noexcept
{
    if (available == 0)
        return 0;

    const auto lead = bytes[0];
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // rejected as overlong.
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        codePoint = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        codePoint = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        codePoint = lead & 0x07u;
        minimum = 0x10000;
    }
    else
    {
        return 0;
    }

    if (available < length)
        return 0;

    for (std::size_t i = 1; i < length; ++i)
    {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (bytes[i] & 0x3Fu);
    }

    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool Utf8::isWellFormed(const char* text, std::size_t numBytes) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    for (std::size_t i = 0; i < numBytes;)
    {
        const auto length = sequenceLength(bytes + i, numBytes - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string Utf8::makeWellFormed(const std::uint8_t* bytes, std::size_t size)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(size);

    for (std::size_t i = 0; i < size;)
    {
        if (const auto length = sequenceLength(bytes + i, size - i); length > 0)
        {
            result.append(reinterpret_cast<const char*>(bytes + i), length);
            i += length;
        }
        else
        {
            result.append(replacement);
            // Skips a single byte, so E2 82 followed by "A" gives two replacements and keeps the
            // "A".
            ++i;
        }
    }
    return result;
}

} // namespace utility

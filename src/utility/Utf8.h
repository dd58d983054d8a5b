#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace utility
{

/** Strict UTF-8 checks for text that arrives from peers and files: overlong forms,
    surrogates, code points past U+10FFFF and cut-off sequences are all malformed. */
class Utf8
{
public:
    /** Length (1 to 4) of the well-formed sequence at the start of the bytes, or 0 when it is malformed. */
    static std::size_t sequenceLength(const std::uint8_t* bytes, std::size_t available) noexcept;

    static bool isWellFormed(const char* text, std::size_t numBytes) noexcept;

    /** The bytes with every malformed sequence replaced by U+FFFD; well-formed text comes back unchanged. */
    static std::string makeWellFormed(const std::uint8_t* bytes, std::size_t size);
};

} // namespace utility

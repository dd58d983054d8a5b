#pragma once

#include <cstdint>
#include <vector>

namespace UacLib::firmware
{

/** The 16 ASCII characters a firmware file with an image table opens with (no terminator). */
constexpr char HEADER_START_IDENTIFIER[] = "QUORVEL_FIRMWARE";
constexpr uint32_t HEADER_START_IDENTIFIER_LENGTH = 16;

/** The header that follows the marker, and the image table it points at.
    Every field is little-endian in the file. */
struct Header
{
    /** Where the image table starts, counted from the start of the header (file offset 16). */
    uint32_t tableOffset = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t reserved[3] = {};
    uint8_t numImages = 0;
    /** Distance from the start of one table entry to the start of the next. */
    uint32_t tableEntrySize = 0;
    /** One per table entry, in table order; offsets count from the start of the file. */
    std::vector<uint32_t> imageOffsets;
    std::vector<uint32_t> imageSizes;

    /** File offset of the header, right after the marker. */
    static constexpr uint32_t fileOffset = HEADER_START_IDENTIFIER_LENGTH;
    /** Bytes of the file up to the end of the fixed header. */
    static constexpr uint32_t prefixSize = 32;
    /** Bytes of a table entry that are read: the image offset and the image size. */
    static constexpr uint32_t entryFieldsSize = 8;
};

} // namespace UacLib::firmware

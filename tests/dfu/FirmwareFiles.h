/*
 * Builds firmware files in memory, little-endian and field by field, so that tests can shape
 * well-formed and broken ones alike. header() lays down the marker and the fixed fields,
 * firmwareFile() adds a table and the images to it, and writeTemporary() puts the bytes on disk
 * for loaders that take a file.
 */
#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/TemporaryFolder.h"

namespace dfutest
{

using Bytes = std::vector<uint8_t>;

// Low byte first whatever the host's own order: 0x3E5B goes out as 5B 3E.
inline void putU16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void putU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

/** The marker and the 16-byte header, nothing else. */
inline Bytes header(uint32_t tableOffset, uint8_t count, uint32_t entrySize, uint16_t vid = 0x3E5B,
                    uint16_t pid = 10, uint8_t reserved = 0)
{
    Bytes b{'Q', 'U', 'O', 'R', 'V', 'E', 'L', '_', 'F', 'I', 'R', 'M', 'W', 'A', 'R', 'E'};
    putU32(b, tableOffset);
    putU16(b, vid);
    putU16(b, pid);
    b.insert(b.end(), {reserved, reserved, reserved});
    b.push_back(count);
    putU32(b, entrySize);
    return b;
}

/** A well-formed file: a packed table right after the header, then the images in order. */
inline Bytes firmwareFile(const std::vector<Bytes>& images, uint16_t vid = 0x3E5B, uint16_t pid = 10)
{
    // The table offset counts from the end of the 16-byte marker, so 16 means byte 32 of the file.
    Bytes b = header(16, static_cast<uint8_t>(images.size()), 8, vid, pid);
    // Image offsets count from the start of the file. With two images the table fills bytes 32 to
    // 47 and the first image starts at 48.
    uint32_t offset = static_cast<uint32_t>(32 + 8 * images.size());
    for (const auto& image : images)
    {
        putU32(b, offset);
        putU32(b, static_cast<uint32_t>(image.size()));
        offset += static_cast<uint32_t>(image.size());
    }
    for (const auto& image : images)
        b.insert(b.end(), image.begin(), image.end());
    return b;
}

// i * 7 repeats every 256 bytes, so i >> 8 shifts each further page by one and a misplaced page
// shows up in a comparison.
inline Bytes pattern(size_t size, uint8_t seed)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

inline juce::File writeTemporary(const Bytes& bytes, const juce::String& name = "firmware.img")
{
    // One folder per process, gone with the process.
    static const zeltest::TemporaryFolder temporary("zel-dfu-tests");
    // A name already taken gets a number added, so several files of one name can exist together.
    auto file = temporary.folder.getNonexistentChildFile(name.upToLastOccurrenceOf(".", false, false),
                                                         name.fromLastOccurrenceOf(".", true, false), false);
    if (bytes.empty())
        file.create(); // replaceWithData deletes the file for no bytes
    else
        file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

} // namespace dfutest

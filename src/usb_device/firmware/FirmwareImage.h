#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "usb_device/firmware/FirmwareHeader.h"

namespace UacLib::firmware
{

/** A loaded firmware file: its bytes and, when it opens with the marker, the
    header that says where each image lies. A file without the marker is one image.

    The file is untrusted input. A file with the marker is accepted only when its
    fixed header, every table entry and every image lie inside the file and the
    images add up to no more than 4 GiB; otherwise it is invalid and hands out no
    image at all, so nothing is ever read beyond the loaded bytes. */
class Image
{
public:
    /** A span of the loaded bytes; data is null and size 0 for "no image". */
    struct Span
    {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };

    /** Files above this size are refused as unreadable rather than read whole. */
    static constexpr int64_t maximumFileSize = 64 * 1024 * 1024;

    Image() = default;
    ~Image();

    /** Replaces the bytes with the file's contents (not parsed); false when it cannot be read. */
    bool loadFromFile(const juce::File& file);
    /** Replaces the bytes with a copy of the buffer (not parsed). */
    void loadFromBuffer(const void* bytes, size_t length);

    /** True when the bytes open with the marker. The header is then rebuilt from
        them, unless its layout does not fit the file: see isValid(). */
    bool parse();

    /** False after parse() found the marker but a header, table or image outside the file. */
    bool isValid() const { return valid; }
    bool hasHeader() const { return header != nullptr; }
    const Header* getHeader() const { return header.get(); }

    /** The header's image count, 1 without a header, 0 for an invalid file. */
    uint32_t getNumImages() const;
    /** The sum of the image sizes, the file's length without a header, 0 for an invalid file. */
    uint32_t getTotalSize() const;
    /** The next image in table order, each handed out once; then empty spans. */
    Span getNextImage();

    const std::vector<uint8_t>& getData() const { return data; }

private:
    void reset();

    std::unique_ptr<Header> header;
    uint32_t nextImageIndex = 0;
    std::vector<uint8_t> data;
    bool valid = true;

    JUCE_DECLARE_NON_COPYABLE(Image)
};

} // namespace UacLib::firmware

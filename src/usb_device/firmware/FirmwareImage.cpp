/*
 * Holds a firmware file in memory and hands out the images in it one after another. Loading
 * replaces the bytes and clears the parse state; parse() then looks for the marker and checks the
 * image table. Three states result: valid without a header means the whole file is one image,
 * valid with a header means the table lists the images, and not valid means the table is broken
 * and no image is given out.
 */
#include "usb_device/firmware/FirmwareImage.h"

#include <cstring>

namespace UacLib::firmware
{

namespace
{

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t* p)
{
    // The bytes are widened before shifting, because a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

Image::~Image() = default;

void Image::reset()
{
    // A new file starts from scratch: a header or a read position left from an
    // earlier file would describe bytes that are no longer there.
    header.reset();
    nextImageIndex = 0;
    valid = true;
}

bool Image::loadFromFile(const juce::File& file)
{
    const auto size = file.getSize();
    if (!file.existsAsFile() || size > maximumFileSize)
        return false;

    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return false;

    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && in.read(bytes.data(), static_cast<int>(size)) != static_cast<int>(size))
        return false;

    // State changes only once the whole file has been read, so a failed load leaves the earlier
    // contents in place.
    reset();
    data = std::move(bytes);
    return true;
}

void Image::loadFromBuffer(const void* bytes, size_t length)
{
    reset();
    if (bytes == nullptr || length == 0)
        data.clear();
    else
        data.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
}

bool Image::parse()
{
    // False means only that the marker is absent, and the file then stays a single raw image. With
    // the marker present the result is true even for a broken table; valid tells the two apart.
    if (data.size() < HEADER_START_IDENTIFIER_LENGTH ||
        std::memcmp(data.data(), HEADER_START_IDENTIFIER, HEADER_START_IDENTIFIER_LENGTH) != 0)
        return false;

    header.reset();
    valid = false;

    const uint64_t fileSize = data.size();
    if (fileSize < Header::prefixSize)
        return true;

    const uint8_t* p = data.data() + Header::fileOffset;
    auto parsed = std::make_unique<Header>();
    parsed->tableOffset = readU32(p);
    parsed->vendorId = readU16(p + 4);
    parsed->productId = readU16(p + 6);
    parsed->reserved[0] = p[8];
    parsed->reserved[1] = p[9];
    parsed->reserved[2] = p[10];
    parsed->numImages = p[11];
    parsed->tableEntrySize = readU32(p + 12);

    // 64-bit arithmetic throughout: 32-bit offsets and sizes from the file must
    // not wrap around into a position that passes the bounds check.
    uint64_t totalSize = 0;
    for (uint64_t k = 0; k < parsed->numImages; ++k)
    {
        // With a table offset of 16 and an entry size of 8, entry 1 starts at 16 + 16 + 8 = 40,
        // and its eight bytes must end within the file.
        const uint64_t entry =
            Header::fileOffset + uint64_t(parsed->tableOffset) + k * parsed->tableEntrySize;
        if (entry + Header::entryFieldsSize > fileSize)
            return true;

        const uint32_t imageOffset = readU32(data.data() + entry);
        const uint32_t imageSize = readU32(data.data() + entry + 4);
        if (uint64_t(imageOffset) + imageSize > fileSize)
            return true;

        totalSize += imageSize;
        parsed->imageOffsets.push_back(imageOffset);
        parsed->imageSizes.push_back(imageSize);
    }

    // The download reports its progress against a 32-bit total.
    if (totalSize > 0xFFFFFFFFull)
        return true;

    // The header is published only after every entry has passed, so readers never see a partly
    // checked table.
    header = std::move(parsed);
    valid = true;
    return true;
}

uint32_t Image::getNumImages() const
{
    if (!valid)
        return 0;
    return header != nullptr ? header->numImages : 1u;
}

uint32_t Image::getTotalSize() const
{
    if (!valid)
        return 0;
    if (header == nullptr)
        return static_cast<uint32_t>(data.size());

    uint32_t total = 0;
    // This 32-bit sum cannot wrap, since parse() rejects tables whose total exceeds 32 bits.
    for (auto size : header->imageSizes)
        total += size;
    return total;
}

// The returned span points into data and owns nothing, so loading another file invalidates it.
Image::Span Image::getNextImage()
{
    if (!valid)
        return {};

    if (header == nullptr)
    {
        // A raw file is handed out once; after that, or when it is empty, the span is empty.
        if (nextImageIndex != 0 || data.empty())
        {
            nextImageIndex = 1;
            return {};
        }
        nextImageIndex = 1;
        return {data.data(), static_cast<uint32_t>(data.size())};
    }

    if (nextImageIndex >= header->imageOffsets.size())
        return {};

    const auto index = nextImageIndex++;
    const auto size = header->imageSizes[index];
    // A zero-size entry yields a null pointer but still uses up its turn, so the images after it
    // stay reachable.
    return {size > 0 ? data.data() + header->imageOffsets[index] : nullptr, size};
}

} // namespace UacLib::firmware

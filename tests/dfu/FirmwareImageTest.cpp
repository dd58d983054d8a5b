/*
 * Checks how the firmware reader splits a file into images and how it refuses damaged ones. The
 * files are built in memory and handed to Image directly or through UsbDfu; a direct user loads
 * the buffer, calls parse() and then takes the images one at a time with getNextImage(). A file
 * without the marker counts as one raw image, whereas a marker followed by a broken header or
 * table is an error.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FirmwareFiles.h"
#include "usb_device/UsbDfu.h"
#include "usb_device/firmware/FirmwareImage.h"

using namespace dfutest;
using UacLib::firmware::Image;

namespace
{

// Asks a fixed number of times instead of stopping at the first empty answer, so a caller can look
// past the last image. The bytes are copied out, and a null span becomes an empty entry.
std::vector<Bytes> drain(Image& image, uint32_t calls)
{
    std::vector<Bytes> spans;
    for (uint32_t i = 0; i < calls; ++i)
    {
        const auto span = image.getNextImage();
        spans.push_back(span.data != nullptr ? Bytes(span.data, span.data + span.size) : Bytes());
    }
    return spans;
}

// hasHeader is also the result parse() has to give. The images are listed in table order, which
// need not be their order in the file.
struct LayoutCase
{
    const char* name;
    Bytes file;
    bool hasHeader;
    std::vector<Bytes> images;
};

std::vector<LayoutCase> layoutCases()
{
    std::vector<LayoutCase> cases;

    cases.push_back({"marker and a header naming no image", header(16, 0, 8), true, {}});

    const auto a = pattern(100, 1);
    const auto b = pattern(28, 2);
    cases.push_back({"packed table right after the header", firmwareFile({a, b}), true, {a, b}});

    {
        // 12-byte entries: four skipped bytes after each; the images lie before the
        // table, out of order, and the second one is the marker itself.
        Bytes f = header(16 + 10, 2, 12, 0x3E5B, 10, 0xFF);
        // Ten filler bytes push the table to 16 + 26 = 42. The first six of them double as the
        // first image, at byte 32.
        f.insert(f.end(), {'x', 'y', 'z', 'w', 'v', 'u', 't', 's', 'r', 'q'});
        putU32(f, 32);
        putU32(f, 6);
        putU32(f, 0xDEADBEEF);
        // Offset 0 with size 16 covers the marker, which pins down that image offsets count from
        // the start of the file.
        putU32(f, 0);
        putU32(f, 16);
        putU32(f, 0xDEADBEEF);
        cases.push_back({"wide entries, images anywhere",
                         f,
                         true,
                         {Bytes{'x', 'y', 'z', 'w', 'v', 'u'}, Bytes(f.begin(), f.begin() + 16)}});
    }

    {
        Bytes lower = firmwareFile({a});
        lower[0] = 'q';
        cases.push_back({"marker differing in letter case is one image", lower, false, {lower}});
    }

    cases.push_back(
        {"file shorter than the marker is one image", Bytes{'Q', 'U', 'O'}, false, {Bytes{'Q', 'U', 'O'}}});
    return cases;
}

} // namespace

TEST(FirmwareImage, ReadsEveryLayoutTheFormatAllows)
{
    for (const auto& c : layoutCases())
    {
        SCOPED_TRACE(c.name);
        Image image;
        image.loadFromBuffer(c.file.data(), c.file.size());

        // False from parse() means that there is no header, not that loading failed: a raw file
        // still has to be valid.
        EXPECT_EQ(image.parse(), c.hasHeader);
        EXPECT_TRUE(image.isValid());
        EXPECT_EQ(image.hasHeader(), c.hasHeader);
        EXPECT_EQ(image.getNumImages(), c.images.size());

        uint32_t total = 0;
        for (const auto& i : c.images)
            total += static_cast<uint32_t>(i.size());
        EXPECT_EQ(image.getTotalSize(), total);

        // Each image once, then empty images.
        auto expected = c.images;
        expected.push_back({});
        expected.push_back({});
        EXPECT_EQ(drain(image, static_cast<uint32_t>(expected.size())), expected);
    }
}

TEST(FirmwareImage, HeaderFieldsComeFromTheirOffsets)
{
    // The four id bytes all differ, so swapped bytes or fields would show, and so would a reserved
    // 0x55 read as part of a neighbour.
    const auto file = header(16, 0, 8, 0x1234, 0xABCD, 0x55);
    Image image;
    image.loadFromBuffer(file.data(), file.size());
    ASSERT_TRUE(image.parse());
    ASSERT_NE(image.getHeader(), nullptr);
    EXPECT_EQ(image.getHeader()->vendorId, 0x1234);
    EXPECT_EQ(image.getHeader()->productId, 0xABCD);
    EXPECT_EQ(image.getHeader()->tableOffset, 16u);
    EXPECT_EQ(image.getHeader()->tableEntrySize, 8u);
}

// Each file carries the whole marker, so it has to be refused with 11 and not fall back to one raw
// image, even though the load does not require a header.
TEST(FirmwareImage, HostileFilesAreRefusedWithoutReadingOutsideThem)
{
    struct Hostile
    {
        const char* name;
        Bytes file;
    };
    std::vector<Hostile> cases;

    const auto whole = header(16, 0, 8);
    cases.push_back({"marker without header", Bytes(whole.begin(), whole.begin() + 16)});
    cases.push_back({"header cut short", Bytes(whole.begin(), whole.begin() + 31)});
    cases.push_back({"table offset past the end", header(1000, 1, 8)});
    // In 32 bits 0xFFFFFFF0 + 16 is 0, which would place the table at the start of the file.
    cases.push_back({"table offset wrapping 32 bits", header(0xFFFFFFF0u, 1, 8)});
    {
        // Two entries need bytes 32 to 47, but the file ends after 40.
        Bytes f = header(16, 2, 8);
        putU32(f, 0);
        putU32(f, 4);
        cases.push_back({"second entry missing", f});
    }
    {
        // In 32 bits the second entry would start at 32 + 0xFFFFFFFF = 31, back inside the 40-byte
        // file.
        Bytes f = header(16, 2, 0xFFFFFFFFu);
        putU32(f, 0);
        putU32(f, 4);
        cases.push_back({"entry size jumping out of the file", f});
    }
    {
        Bytes f = header(16, 1, 8);
        putU32(f, 4);
        putU32(f, 2);
        // Leaves 39 bytes, one short of the end of the entry. The image it names would fit, so the
        // table is the sole fault.
        f.resize(f.size() - 1);
        cases.push_back({"entry cut short", f});
    }
    {
        Bytes f = header(16, 1, 8);
        putU32(f, 5000);
        putU32(f, 1);
        cases.push_back({"image offset past the end", f});
    }
    {
        Bytes f = header(16, 1, 8);
        putU32(f, 32);
        // 32 + 0xFFFFFFF0 wraps to 16, which would pass for an end inside the file.
        putU32(f, 0xFFFFFFF0u);
        cases.push_back({"image size wrapping 32 bits", f});
    }
    {
        Bytes f = header(16, 1, 8);
        putU32(f, 40);
        putU32(f, 11);
        f.resize(50); // the image would end at 51
        cases.push_back({"image one byte past the end", f});
    }
    {
        // 255 overlapping images of 17 MB: 4.3 GB in all, more than a 32-bit total.
        Bytes f = header(16, 255, 8);
        for (int i = 0; i < 255; ++i)
        {
            putU32(f, 0);
            putU32(f, 17000000);
        }
        // Each image fits the file exactly, so the sum alone gives it away: 255 * 17,000,000 =
        // 4,335,000,000, which wraps to 40,032,704.
        f.resize(17000000);
        cases.push_back({"sizes adding up past 4 GiB", f});
    }

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UacLib::UsbDfu dfu(nullptr);
        const auto file = writeTemporary(c.file);
        EXPECT_EQ(dfu.loadFirmwareImageFromFile(file, false), 11);
        file.deleteFile();

        auto& image = dfu.getImage();
        // A refused load must leave nothing behind, not even a first entry that was in order
        // before the fault was met.
        EXPECT_FALSE(image.isValid());
        EXPECT_FALSE(image.hasHeader());
        EXPECT_EQ(image.getNumImages(), 0u);
        EXPECT_EQ(image.getTotalSize(), 0u);
        EXPECT_EQ(image.getNextImage().data, nullptr);

        // Loading from memory has to give the same answer as loading from a file.
        EXPECT_EQ(dfu.loadFirmwareImageFromBuffer(c.file.data(), static_cast<int>(c.file.size())), 11);
    }
}

// Tells the two failures apart: 10 when there is no file to read, 11 when there is one but its
// content is refused.
TEST(FirmwareImage, LoadResults)
{
    const auto withMarker = writeTemporary(firmwareFile({pattern(10, 3)}));
    const auto withoutMarker = writeTemporary(pattern(40, 4), "plain.bin");
    const auto empty = writeTemporary({}, "empty.bin");
    const auto missing = withMarker.getSiblingFile("does-not-exist.img");
    // Sparse: no firmware is this large, and the reader must not allocate for it.
    const auto huge = writeTemporary(firmwareFile({pattern(10, 3)}), "huge.img");
    // The file still begins with well-formed content, so its size, one byte over the limit, is
    // what gets it refused.
    std::filesystem::resize_file(huge.getFullPathName().toStdString(),
                                 static_cast<std::uintmax_t>(Image::maximumFileSize) + 1);

    struct Case
    {
        const char* name;
        juce::File file;
        bool requireHeader;
        int expected;
    };
    const Case cases[] = {
        {"missing", missing, false, 10},
        {"a folder", withMarker.getParentDirectory(), false, 10},
        {"marker, header required", withMarker, true, 0},
        {"marker, header not required", withMarker, false, 0},
        {"no marker, header required", withoutMarker, true, 11},
        {"no marker, header not required", withoutMarker, false, 0},
        {"empty, header required", empty, true, 11},
        {"larger than any firmware", huge, false, 11},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UacLib::UsbDfu dfu(nullptr);
        EXPECT_EQ(dfu.loadFirmwareImageFromFile(c.file, c.requireHeader), c.expected);
    }

    withMarker.deleteFile();
    withoutMarker.deleteFile();
    empty.deleteFile();
    huge.deleteFile();
}

TEST(FirmwareImage, LoadingAnotherFileForgetsTheFirst)
{
    const auto first = firmwareFile({pattern(10, 1), pattern(20, 2)});
    const auto second = pattern(33, 9);

    Image image;
    image.loadFromBuffer(first.data(), first.size());
    ASSERT_TRUE(image.parse());
    // Moves the reader past the first image, so the next load has to reset that position along
    // with the header and the table.
    image.getNextImage();

    image.loadFromBuffer(second.data(), second.size());
    EXPECT_FALSE(image.parse());
    EXPECT_FALSE(image.hasHeader());
    EXPECT_EQ(image.getNumImages(), 1u);
    EXPECT_EQ(drain(image, 2), (std::vector<Bytes>{second, {}}));
}

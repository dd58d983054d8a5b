// Feeds arbitrary bytes to the firmware file reader as a whole file, then walks
// every image it hands out byte by byte, so a span outside the file trips ASan.

#include <cstddef>
#include <cstdint>

#include "usb_device/firmware/FirmwareImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UacLib::firmware::Image image;
    image.loadFromBuffer(data, size);
    image.parse();

    const auto count = image.getNumImages();
    const auto total = image.getTotalSize();

    uint64_t handedOut = 0;
    volatile uint8_t sink = 0;
    for (uint32_t i = 0; i <= count; ++i)
    {
        const auto span = image.getNextImage();
        if (i == count && span.size != 0)
            __builtin_trap(); // more images than the count says
        for (uint32_t b = 0; b < span.size; ++b)
            sink = sink ^ span.data[b];
        handedOut += span.size;
    }

    if (handedOut != total)
        __builtin_trap(); // the total the download reports against must be what it sends

    return 0;
}

/*
 * Sends each image of a firmware file to a device in DFU mode, on the job's own thread. run()
 * hands downloadImage() to the base class's runJob(), and each device call goes through the guard,
 * so a device that leaves turns into an error code. For each image the order is fixed: select it,
 * check for the idle state, send the blocks, then send an empty block. confirmBlock() follows each
 * block, and the first failure there ends the whole job.
 */
#include "usb_device/UsbDfuDownloadImage.h"

#include "usb_device/UsbDfuOperations.h"

namespace UacLib
{

namespace
{

void log(const juce::String& message)
{
    juce::Logger::writeToLog(message);
}

} // namespace

UsbDfuDownloadImage::UsbDfuDownloadImage(UsbDevice* device_, firmware::Image& image_,
                                         const UsbDfu::Timing& timing_)
    : juce::Thread("Firmware Download"), UsbDfuProcess(*this, device_, timing_), image(image_)
{
}

UsbDfuDownloadImage::~UsbDfuDownloadImage()
{
    // The thread must end here, while image and lastState still exist, because run() uses both.
    stopThreadAndWait();
}

void UsbDfuDownloadImage::run()
{
    // A file the reader refused is never sent, and the device is left alone.
    runJob(
        image.isValid(), [this] { return downloadImage(); }, "Failed to download image");
}

int UsbDfuDownloadImage::confirmBlock()
{
    // Stays 0 unless the status request succeeds; the block is accepted only if both this byte and
    // lastState show no error.
    uint8_t deviceStatus = 0;
    const int result = device->use(
        [&](UsbDevice* d) { return UsbDfuOperations::getStatusFromDevice(d, lastState, &deviceStatus); });
    if (result != 0)
    {
        log(juce::String::formatted("failed to get status err: %d\n", result));
        return 2;
    }

    // Only a block the device reports as bad fails here; its other states are not waited on.
    if (deviceStatus != 0 || lastState == UsbDfu::dfuError)
    {
        log(juce::String::formatted("DFU status error: %d, state: ", deviceStatus) +
            UsbDfu::stateToString(lastState));
        return 2;
    }
    return 0;
}

int UsbDfuDownloadImage::downloadImage()
{
    const auto count = image.getNumImages();
    const auto total = image.getTotalSize();
    log(juce::String::formatted("DFU File with %d images, total size: %d\n", static_cast<int>(count),
                                static_cast<int>(total)));

    // Counts bytes across all images, not per image: images of 100 and 70 bytes report 64, 100,
    // 164 and 170.
    unsigned int written = 0;
    for (unsigned int index = 0; index < count; ++index)
    {
        log(juce::String::formatted("Select image: %d\n", static_cast<int>(index)));
        device->use([&](UsbDevice* d) { return UsbDfuOperations::selectUpgradeImage(d, index); });

        const auto span = image.getNextImage();

        const int statusResult =
            device->use([&](UsbDevice* d) { return UsbDfuOperations::getStatusFromDevice(d, lastState); });
        if (statusResult != 0)
            return 2;
        // Data is sent only from the idle state, so the previous image's transfer must have
        // finished before the next one begins.
        if (lastState != UsbDfu::dfuIdle)
        {
            log("DFU State not valid...");
            return 2;
        }

        // An image of 200 bytes gives 3 full blocks and a remainder of 8, which goes out as block
        // 3 from offset 192. Block numbers start again at 0 for each image.
        const unsigned int blocks = span.size / UsbDfuOperations::blockSize;
        const unsigned int remainder = span.size % UsbDfuOperations::blockSize;
        log(juce::String::formatted("Image: %d numBlocks %d, remainder %d\n", static_cast<int>(index),
                                    static_cast<int>(blocks), static_cast<int>(remainder)));

        for (unsigned int block = 0; block < blocks; ++block)
        {
            const int result = device->use(
                [&](UsbDevice* d)
                {
                    return UsbDfuOperations::downloadBlock(d, block,
                                                           span.data + block * UsbDfuOperations::blockSize,
                                                           UsbDfuOperations::blockSize);
                });
            if (result != 0)
            {
                log(juce::String::formatted("block %d failed err: %d\n", static_cast<int>(block), result));
                return 2;
            }
            if (confirmBlock() != 0)
                return 2;

            written += UsbDfuOperations::blockSize;
            // A false result stops the job before the next block is sent.
            if (!setProgress(written, total))
                return 2;
        }

        // An image whose size is a multiple of the block size, such as 128 bytes, has no short
        // block and goes straight to the closing request.
        if (remainder != 0)
        {
            const int result = device->use(
                [&](UsbDevice* d)
                {
                    return UsbDfuOperations::downloadBlock(
                        d, blocks, span.data + blocks * UsbDfuOperations::blockSize, remainder);
                });
            if (result != 0)
            {
                log(juce::String::formatted("failed to download remainder err: %d\n", result));
                return 2;
            }
            if (confirmBlock() != 0)
                return 2;

            written += remainder;
            if (!setProgress(written, total))
                return 2;
        }

        // In DFU a download request of length zero marks the end of the data. It is sent for each
        // image, even an empty one.
        const int endResult =
            device->use([&](UsbDevice* d) { return UsbDfuOperations::downloadBlock(d, 0, nullptr, 0); });
        if (endResult != 0)
        {
            log(juce::String::formatted("failed 0 block download err: %d\n", endResult));
            return 2;
        }
        if (confirmBlock() != 0)
            return 2;
    }

    return 0;
}

} // namespace UacLib

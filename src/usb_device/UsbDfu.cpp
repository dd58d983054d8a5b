/*
 * Joins a firmware image, a job runner and a listener list behind one object. Callers load an
 * image first, then start a download; the runner's jobs read that same image object, so it must
 * not be reloaded while a download runs. Status and progress come back from the runner through
 * statusChanged() and progressUpdate(), which pass them to the listeners.
 */
#include "usb_device/UsbDfu.h"

#include "usb_device/UsbDfuImpl.h"
#include "usb_device/UsbDfuOperations.h"

namespace UacLib
{

// The image member is declared after pimpl and is not yet constructed here, so the runner's
// constructor may only keep the reference, not read through it.
UsbDfu::UsbDfu(UsbDevice* device_)
    : device(device_), pimpl(std::make_unique<UsbDfuImpl>(*this, device_, image))
{
}

UsbDfu::~UsbDfu()
{
    // The job reads the image until it ends.
    pimpl.reset();
}

int UsbDfu::loadFirmwareImageFromFile(const juce::File& file, bool requireHeader)
{
    if (!file.existsAsFile())
        return 10;
    if (!image.loadFromFile(file))
        return 11;

    // A file without the marker still loads when requireHeader is false, provided the image counts
    // as valid after parsing.
    const bool hasMarker = image.parse();
    if (!image.isValid() || (requireHeader && !hasMarker))
        return 11;
    return 0;
}

int UsbDfu::loadFirmwareImageFromBuffer(const void* bytes, int length)
{
    // A negative length is treated as zero, because the cast to size_t would otherwise turn it
    // into a huge size.
    image.loadFromBuffer(bytes, length > 0 ? static_cast<size_t>(length) : 0);
    image.parse();
    return image.isValid() ? 0 : 11;
}

int UsbDfu::startDownload()
{
    return pimpl->startDownload();
}

int UsbDfu::startRevertToFactoryImage()
{
    return pimpl->startRevertToFactoryImage();
}

int UsbDfu::getStatus(Status& status) const
{
    return pimpl->getStatus(status);
}

bool UsbDfu::isProcessRunning() const
{
    return pimpl->isProcessRunning();
}

int UsbDfu::startUpload()
{
    return pimpl->startUpload();
}

int UsbDfu::abortTransfer()
{
    return pimpl->abortTransfer();
}

int UsbDfu::getTransferProgress(unsigned int& done, unsigned int& total)
{
    return pimpl->getTransferProgress(done, total);
}

void UsbDfu::progressUpdate(unsigned int done, unsigned int total)
{
    listeners.call([this, done, total](Listener& l) { l.usbDfuProgressUpdate(this, done, total); });
}

void UsbDfu::statusChanged(Status status)
{
    listeners.call([this, status](Listener& l) { l.usbDfuStatusUpdate(this, status); });
}

bool UsbDfu::isDeviceInDfuMode(UsbDevice* device)
{
    if (device == nullptr)
        return false;
    auto configuration = device->getConfigurationDescriptorAtIndex(0);
    return isDeviceInDfuMode(configuration.get());
}

bool UsbDfu::isDeviceInDfuMode(UsbConfigurationDescriptor* configuration)
{
    if (configuration == nullptr)
        return false;

    // The run-time configuration carries a DFU interface too, behind the audio
    // interfaces; only in DFU mode is it interface 0.
    const auto dfu = UsbDfuOperations::findDfuInterface(*configuration);
    return dfu != nullptr && dfu->getInterfaceNumber() == 0;
}

juce::String UsbDfu::stateToString(State state)
{
    // The order must match the State values: dfuDownloadIdle is 5 and picks the sixth name.
    static const char* const names[] = {"App Idle",          "App Detach",        "DFU Idle",
                                        "DFU Download Sync", "DFU Download Busy", "DFU Download Idle",
                                        "DFU Manifest Sync", "DFU Manifest",      "DFU Manifest Wait Reset",
                                        "DFU Upload Idle",   "DFU Error"};
    const auto index = static_cast<int>(state);
    // The state can come straight from a device's reply byte, so a value such as 11 must not index
    // the table.
    return index >= 0 && index <= 10 ? juce::String(names[index]) : juce::String("Unknown state");
}

} // namespace UacLib

/*
 * Supplies the revert step that the shared job run calls between entering DFU mode and the reboot:
 * a wait, the vendor request, then a status read for the log.
 */
#include "usb_device/UsbDfuRevertToFactoryImage.h"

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

UsbDfuRevertToFactoryImage::UsbDfuRevertToFactoryImage(UsbDevice* device_, const UsbDfu::Timing& timing_)
    : juce::Thread("Revert to factory image"), UsbDfuProcess(*this, device_, timing_)
{
}

UsbDfuRevertToFactoryImage::~UsbDfuRevertToFactoryImage()
{
    // The thread runs members of this class, so it has to end before destruction goes on to the
    // base classes.
    stopThreadAndWait();
}

void UsbDfuRevertToFactoryImage::run()
{
    runJob(
        true, [this] { return revertToFactory(); }, "Failed to revert to factory image");
}

int UsbDfuRevertToFactoryImage::revertToFactory()
{
    if (!pause(timing.revertWaitMs))
        return 2;

    const int result = device->use([](UsbDevice* d) { return UsbDfuOperations::revertToFactory(d); });
    if (result != 0)
    {
        log("Revert factory request failed");
        return result;
    }

    UsbDfu::State state = UsbDfu::appIdle;
    // The result is ignored: the state is only logged, and the accepted request already decides
    // success.
    device->use([&](UsbDevice* d) { return UsbDfuOperations::getStatusFromDevice(d, state); });
    log(UsbDfu::stateToString(state));
    return 0;
}

} // namespace UacLib

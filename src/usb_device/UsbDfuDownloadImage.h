#pragma once

#include "usb_device/UsbDfuProcess.h"

namespace UacLib
{

/** The download job: into DFU mode, every image of the file in 64-byte blocks
    (each confirmed by a status request), then the reboot. */
class UsbDfuDownloadImage final : private juce::Thread, public UsbDfuProcess
{
public:
    UsbDfuDownloadImage(UsbDevice* device, firmware::Image& image, const UsbDfu::Timing& timing);
    ~UsbDfuDownloadImage() override;

    void start() override { startThread(); }
    bool isRunning() const override { return isThreadRunning(); }

private:
    void run() override;
    int downloadImage();
    /** The status request after a block; a device that reports an error fails it. */
    int confirmBlock();

    firmware::Image& image;
    UsbDfu::State lastState = UsbDfu::appIdle;
};

} // namespace UacLib

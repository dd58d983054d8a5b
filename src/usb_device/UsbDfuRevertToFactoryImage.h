#pragma once

#include "usb_device/UsbDfuProcess.h"

namespace UacLib
{

/** The revert job: into DFU mode, the revert-to-factory request, then the reboot. */
class UsbDfuRevertToFactoryImage final : private juce::Thread, public UsbDfuProcess
{
public:
    UsbDfuRevertToFactoryImage(UsbDevice* device, const UsbDfu::Timing& timing);
    ~UsbDfuRevertToFactoryImage() override;

    void start() override { startThread(); }
    bool isRunning() const override { return isThreadRunning(); }

private:
    void run() override;
    int revertToFactory();
};

} // namespace UacLib

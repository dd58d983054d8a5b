#pragma once

#include <memory>

#include "usb_device/UsbDfuImplBase.h"
#include "usb_device/UsbDfuProcess.h"

namespace UacLib
{

/** Runs one job at a time for its UsbDfu and passes the job's status and
    progress on to the UsbDfu's listeners. */
class UsbDfuImpl final : public UsbDfuImplBase, private UsbDfuProcess::Listener
{
public:
    UsbDfuImpl(UsbDfu& owner, UsbDevice* device, firmware::Image& image);
    ~UsbDfuImpl() override;

    int startDownload() override;
    int startUpload() override { return 2; }
    int abortTransfer() override { return 2; }
    int getStatus(UsbDfu::Status& status) const override;
    int startRevertToFactoryImage() override;
    int getTransferProgress(unsigned int&, unsigned int&) override { return 2; }
    int loadFirmwareImageFromDevice() override { return 2; }
    bool isProcessRunning() const override;

private:
    void statusChanged(UsbDfu::Status status) override;
    void progressChanged(unsigned int done, unsigned int total) override;
    int startJob(std::unique_ptr<UsbDfuProcess> job);

    UsbDfu& owner;
    UsbDevice* const device;
    firmware::Image& image;
    std::unique_ptr<UsbDfuProcess> process;

    JUCE_DECLARE_NON_COPYABLE(UsbDfuImpl)
};

} // namespace UacLib

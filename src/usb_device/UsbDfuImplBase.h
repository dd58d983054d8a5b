/*
 * Abstract interface through which UsbDfu holds its job runner, so that UsbDfu's header needs only
 * a forward declaration; the virtual destructor lets the runner be deleted through this type.
 */
#pragma once

#include "usb_device/UsbDfu.h"

namespace UacLib
{

/** The job runner behind UsbDfu. */
class UsbDfuImplBase
{
public:
    virtual ~UsbDfuImplBase() = default;

    virtual int startDownload() = 0;
    virtual int startUpload() = 0;
    virtual int abortTransfer() = 0;
    virtual int getStatus(UsbDfu::Status& status) const = 0;
    virtual int startRevertToFactoryImage() = 0;
    virtual int getTransferProgress(unsigned int& done, unsigned int& total) = 0;
    virtual int loadFirmwareImageFromDevice() = 0;
    virtual bool isProcessRunning() const = 0;
};

} // namespace UacLib

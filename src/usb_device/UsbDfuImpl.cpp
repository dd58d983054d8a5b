/*
 * Owns the current job and forwards its status and progress to the UsbDfu that created it.
 * Starting a job first destroys the previous one, so two never run together.
 */
#include "usb_device/UsbDfuImpl.h"

#include "usb_device/UsbDfuDownloadImage.h"
#include "usb_device/UsbDfuRevertToFactoryImage.h"

namespace UacLib
{

UsbDfuImpl::UsbDfuImpl(UsbDfu& owner_, UsbDevice* device_, firmware::Image& image_)
    : owner(owner_), device(device_), image(image_)
{
}

UsbDfuImpl::~UsbDfuImpl()
{
    process.reset();
}

int UsbDfuImpl::startJob(std::unique_ptr<UsbDfuProcess> job)
{
    process.reset(); // waits for the previous job's thread
    process = std::move(job);
    // Registered before the start, so the job's first status change is not missed.
    process->addListener(this);
    process->start();
    return 0;
}

int UsbDfuImpl::startDownload()
{
    return startJob(std::make_unique<UsbDfuDownloadImage>(device, image, owner.getTiming()));
}

int UsbDfuImpl::startRevertToFactoryImage()
{
    return startJob(std::make_unique<UsbDfuRevertToFactoryImage>(device, owner.getTiming()));
}

int UsbDfuImpl::getStatus(UsbDfu::Status& status) const
{
    // A finished job is kept until the next one starts, so its final status can still be read
    // here.
    status = process != nullptr ? process->getStatus() : UsbDfu::initial;
    return 0;
}

bool UsbDfuImpl::isProcessRunning() const
{
    return process != nullptr && process->isRunning();
}

void UsbDfuImpl::statusChanged(UsbDfu::Status status)
{
    owner.statusChanged(status);
}

void UsbDfuImpl::progressChanged(unsigned int done, unsigned int total)
{
    owner.progressUpdate(done, total);
}

} // namespace UacLib

#pragma once

#include "usb_device/UsbDeviceImplBase.h"

namespace UacLib
{

/** The handle of one attached device that the rest of the system passes around.
    It owns nothing: the back end creates it, forwards every call and destroys it
    once the device list has reported the device removed. */
class UsbDevice
{
public:
    explicit UsbDevice(UsbDeviceImplBase* impl) : pimpl(impl) {}

    uint16_t getVid() const { return pimpl->getVid(); }
    uint16_t getPid() const { return pimpl->getPid(); }
    juce::String getUid() const { return pimpl->getUid(); }
    uint16_t getDeviceReleaseNumber() const { return pimpl->getDeviceReleaseNumber(); }
    juce::String getDeviceReleaseNumberString() const { return pimpl->getDeviceReleaseNumberString(); }
    juce::String getProductName() const { return pimpl->getProductName(); }
    UsbDeviceDescriptor* getUsbDeviceDescriptor() const { return pimpl->getDeviceDescriptor(); }
    int getNumConfigurationDescriptors() const { return pimpl->getNumConfigurationDescriptors(); }
    juce::String getSerialNumber() const { return pimpl->getSerialNumber(); }
    std::unique_ptr<UsbConfigurationDescriptor> getCurrentConfigurationDescriptor() const
    {
        return pimpl->getCurrentConfigurationDescriptor();
    }
    std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptorAtIndex(int index) const;
    juce::String getStringDescriptorString(int16_t languageId, uint8_t index) const
    {
        return pimpl->getStringDescriptorString(languageId, index);
    }
    int open() { return pimpl->open(); }
    int close() { return pimpl->close(); }
    int getStatus() const { return pimpl->getStatus(); }
    int sendRequest(UsbRequest& request) { return pimpl->sendRequest(request); }

    UsbDeviceImplBase* getPimpl() const { return pimpl; }

private:
    UsbDeviceImplBase* const pimpl;

    JUCE_DECLARE_NON_COPYABLE(UsbDevice)
};

} // namespace UacLib

#pragma once

#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

#include "usb_device/UsbConfigurationDescriptor.h"
#include "usb_device/UsbDeviceDescriptor.h"
#include "usb_device/UsbRequest.h"

namespace UacLib
{

/** The per-device back end behind UsbDevice. The real bus and the simulated
    interface each implement it; nothing above this line knows which one runs. */
class UsbDeviceImplBase
{
public:
    virtual ~UsbDeviceImplBase() = default;

    virtual uint16_t getVid() = 0;
    virtual uint16_t getPid() = 0;
    /** Unique per attached device (the port location as a decimal number). */
    virtual juce::String getUid() = 0;
    /** bcdDevice; 0 when no device descriptor was read. */
    virtual uint16_t getDeviceReleaseNumber() = 0;
    /** bcdDevice as high byte, high nibble and low nibble of the low byte ("1.2.3"). */
    virtual juce::String getDeviceReleaseNumberString() = 0;
    virtual juce::String getProductName() = 0;
    virtual juce::String getSerialNumber() = 0;
    /** Owned by the back end; null when reading it failed. */
    virtual UsbDeviceDescriptor* getDeviceDescriptor() = 0;
    virtual int getNumConfigurationDescriptors() = 0;
    /** A caller-owned copy of configuration block index, or null. */
    virtual std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptorAtIndex(uint32_t index) = 0;
    virtual std::unique_ptr<UsbConfigurationDescriptor> getCurrentConfigurationDescriptor() = 0;
    /** The string in the first language the device lists; empty for index 0 or on failure. */
    virtual juce::String getStringDescriptorString(int16_t languageId, uint8_t index) = 0;
    /** 0 opened, 1 held exclusively by another client, 2 failure. */
    virtual int open() = 0;
    /** 0 closed, 2 failure. */
    virtual int close() = 0;
    /** Executes the control transfer synchronously; 0 success, 2 any failure. */
    virtual int sendRequest(UsbRequest& request) = 0;
    /** 0 while open, 1 while closed. */
    virtual int getStatus() = 0;
};

} // namespace UacLib

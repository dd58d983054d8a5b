#pragma once

#include <memory>
#include <set>
#include <vector>

#include "usb_device/UsbDevice.h"
#include "usb_device/UsbDeviceImplBase.h"
#include "usb_device/platform/LibusbDeviceBase.h"
#include "usb_device/platform/UsbInterfaceAccess.h"

namespace UacLib
{

/** One device on the machine's USB bus, through libusb.

    Construction reads the device and configuration descriptors of the vendor's
    devices (other devices are listed with their IDs and name only). A libusb
    handle is held while the device is open or one of its interfaces is; a
    request on a closed device opens a handle for that request alone, as the
    firmware download's status requests expect.

    On Linux the kernel's audio driver owns the audio-control interface, and
    usbfs refuses class requests to an interface this process has not claimed.
    open() therefore claims that interface and answers 1 when the kernel driver
    or another program holds it, telling the user how to release it; it never
    detaches a kernel driver itself. */
class UsbDeviceImpl final : public UsbDeviceImplBase, public UsbInterfaceAccess
{
public:
    static constexpr unsigned int requestTimeoutMs = 10000;
    /** The largest control transfer usbfs (and so libusb on Linux) carries; sendRequest answers 2
        for a longer request without sending anything. */
    static constexpr uint32_t maximumControlTransferBytes = 4096;
    static constexpr unsigned int descriptorTimeoutMs = 2000;

    explicit UsbDeviceImpl(std::unique_ptr<LibusbDeviceBase> device, int openRetryDelayMs = 100);
    ~UsbDeviceImpl() override;

    uint16_t getVid() override;
    uint16_t getPid() override;
    juce::String getUid() override;
    uint16_t getDeviceReleaseNumber() override;
    juce::String getDeviceReleaseNumberString() override;
    juce::String getProductName() override;
    juce::String getSerialNumber() override;
    UsbDeviceDescriptor* getDeviceDescriptor() override;
    int getNumConfigurationDescriptors() override;
    std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptorAtIndex(uint32_t index) override;
    std::unique_ptr<UsbConfigurationDescriptor> getCurrentConfigurationDescriptor() override;
    juce::String getStringDescriptorString(int16_t languageId, uint8_t index) override;
    int open() override;
    int close() override;
    int sendRequest(UsbRequest& request) override;
    int getStatus() override;

    using UsbInterfaceAccess::findAndOpenInterface;
    int findAndOpenInterface(int interfaceNumber, UsbInterfaceHandle& out) override;
    int closeInterface(UsbInterfaceHandle& handle) override;

    UsbDevice* getUsbDevice() { return &facade; }
    const LibusbDeviceBase::Location& getLocation() const { return location; }

private:
    void readDescriptors(int openRetryDelayMs);
    void loadDeviceDescriptor();
    void loadConfigurationDescriptors();
    int findAudioControlInterface();
    void releaseHandleIfUnused();

    /** Opens the libusb handle for one operation when nothing holds it yet, and
        closes it again afterwards unless the operation left the device or an
        interface open. */
    class ScopedHandle
    {
    public:
        explicit ScopedHandle(UsbDeviceImpl& owner);
        ~ScopedHandle();
        int result = 0;

    private:
        UsbDeviceImpl& owner;
        bool openedHere = false;
    };
    juce::String describeInterface(int interfaceNumber);

    const std::unique_ptr<LibusbDeviceBase> usb;
    const LibusbDeviceBase::Location location;
    std::unique_ptr<UsbDeviceDescriptor> deviceDescriptor;
    std::vector<std::unique_ptr<UsbConfigurationDescriptor>> configurations;
    UsbDevice facade{this};
    juce::String productName;
    int status = 1;
    int claimedAudioControlInterface = -1;
    std::set<int> openInterfaces;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE(UsbDeviceImpl)
};

} // namespace UacLib

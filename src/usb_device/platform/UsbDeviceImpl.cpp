/*
 * Serves one USB device through libusb. The constructor reads and caches the descriptors of the
 * vendor's devices; later calls answer from that cache or use the handle for a transfer or a
 * claim. ScopedHandle opens the handle for one operation, and releaseHandleIfUnused closes it once
 * the device is closed and no interface is held. The calls that use the handle after construction
 * share this state under one re-entrant lock, so open can call getCurrentConfigurationDescriptor
 * while holding it.
 */
#include "usb_device/platform/UsbDeviceImpl.h"

#include <libusb.h>

#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/platform/UsbDeviceRelease.h"
#include "usb_device/platform/UsbStringDescriptorReader.h"
#include "usb_device/platform/UsbSystemLog.h"

namespace UacLib
{

namespace
{

constexpr uint8_t getDescriptorRequestType = 0x80;
constexpr uint8_t getDescriptorRequest = 6;
constexpr uint16_t deviceDescriptorValue = 0x0100;
constexpr uint16_t configurationDescriptorValue = 0x0200;
constexpr uint16_t configurationHeaderLength = 9;

void log(const juce::String& message)
{
    juce::Logger::writeToLog(message);
}

/** A refused open goes to the system log; a permission problem also tells the user the remedy. */
void logOpenFailure(int result, const juce::String& productName)
{
    UsbSystemLog::write("UacLib: libusb_open() failed " + UsbSystemLog::formatStatus(result));
    if (result == LIBUSB_ERROR_ACCESS)
        log("Cannot open " + productName +
            ": permission denied. Install the udev rule that comes with ZEL and plug the interface in "
            "again.");
}

} // namespace

// location is read through usb because device has already been moved from, which requires usb to
// be declared before location in the class.
UsbDeviceImpl::UsbDeviceImpl(std::unique_ptr<LibusbDeviceBase> device, int openRetryDelayMs)
    : usb(std::move(device)), location(usb->getLocation())
{
    productName = usb->getSystemProductName();
    if (productName.isEmpty())
        productName = "Unknown Device";

    // Only the vendor's devices are opened: opening another vendor's device could
    // disturb it and tells the system nothing it needs.
    if (usb->getVendorId() == quorvelVendorId)
        readDescriptors(openRetryDelayMs);
}

UsbDeviceImpl::~UsbDeviceImpl()
{
    const juce::ScopedLock sl(lock);
    // The audio-control claim is kept apart from openInterfaces, so it needs its own release; both
    // come before the close of the handle they were made on.
    for (auto number : openInterfaces)
        usb->releaseInterface(number);
    if (claimedAudioControlInterface >= 0)
        usb->releaseInterface(claimedAudioControlInterface);
    usb->close();
}

void UsbDeviceImpl::readDescriptors(int openRetryDelayMs)
{
    // A suspended device needs no waking here: the kernel resumes it for any transfer.
    int result = LIBUSB_ERROR_OTHER;
    // Two attempts with one sleep between them; a second failure returns without sleeping again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        result = usb->open();
        if (result == LIBUSB_SUCCESS)
            break;
        if (attempt == 0)
            juce::Thread::sleep(openRetryDelayMs);
    }

    if (result != LIBUSB_SUCCESS)
    {
        logOpenFailure(result, productName);
        log("UacLib: Cannot open device");
        // Leaves deviceDescriptor null and configurations empty, so the object still reports its
        // IDs and name but no descriptors.
        return;
    }

    // The order matters: the configuration count comes from the device descriptor loaded first.
    loadDeviceDescriptor();
    loadConfigurationDescriptors();
    usb->close();
}

void UsbDeviceImpl::loadDeviceDescriptor()
{
    uint8_t buffer[18] = {};
    const int result =
        usb->controlTransfer(getDescriptorRequestType, getDescriptorRequest, deviceDescriptorValue, 0, buffer,
                             sizeof(buffer), descriptorTimeoutMs);
    if (result < 0)
    {
        UsbSystemLog::write("USB Prober: DeviceRequestTO() failed " + UsbSystemLog::formatStatus(result));
        log("UcaLib: Failed to get device descriptor");
        return;
    }

    // A short reply is kept with its real length, so readers must check getLength before using a
    // field: the release number needs 14 bytes, the configuration count all 18.
    deviceDescriptor = std::make_unique<UsbDeviceDescriptor>(&facade, buffer, static_cast<uint32_t>(result));
}

void UsbDeviceImpl::loadConfigurationDescriptors()
{
    if (deviceDescriptor == nullptr || deviceDescriptor->getLength() < 18)
    {
        log("Error: Failed to get number of USB Device configurations");
        log("Error code: " + juce::String(LIBUSB_ERROR_IO));
        return;
    }

    const auto count = deviceDescriptor->getNumConfigurations();
    for (uint16_t index = 0; index < count; ++index)
    {
        // The low byte selects the configuration: index 1 gives 0x0201.
        const auto value = static_cast<uint16_t>(configurationDescriptorValue + index);

        const auto fail = [](int code)
        {
            UsbSystemLog::write("USB Prober: DeviceRequestTO() failed " + UsbSystemLog::formatStatus(code));
            log("Error: Failed to get USB Device configuration descriptor");
            log("Error code: " + juce::String(code));
        };

        // Two steps: the 9-byte header for wTotalLength, then the whole block. One
        // request for 64 KiB, as a generous single read would ask, is refused by usbfs,
        // which limits a control transfer to maximumControlTransferBytes.
        std::vector<uint8_t> block(configurationHeaderLength);
        int result = usb->controlTransfer(getDescriptorRequestType, getDescriptorRequest, value, 0,
                                          block.data(), configurationHeaderLength, descriptorTimeoutMs);
        // wTotalLength occupies bytes 2 and 3, so a reply of 3 bytes cannot supply it and is
        // treated as an error.
        if (result >= 0 && result < 4)
            result = LIBUSB_ERROR_IO;
        if (result < 0)
        {
            fail(result);
            // A failed configuration is skipped, not stored as a gap. If index 0 fails and index 1
            // succeeds, configurations[0] holds the block read for index 1.
            continue;
        }

        // The field is little-endian: bytes 0x20 0x01 give 0x0120, a block of 288 bytes.
        const uint16_t totalLength = static_cast<uint16_t>(block[2] | (block[3] << 8));
        // Never keeps more than the block claims: 9 bytes received with a wTotalLength of 4 keep
        // 4, and no second request follows.
        uint32_t received = std::min<uint32_t>(static_cast<uint32_t>(result), totalLength);

        if (totalLength > static_cast<uint32_t>(result))
        {
            // The second request starts again at the header, so the first 9 bytes are overwritten,
            // not appended to.
            block.assign(totalLength, 0);
            result = usb->controlTransfer(getDescriptorRequestType, getDescriptorRequest, value, 0,
                                          block.data(), totalLength, descriptorTimeoutMs);
            if (result < 0)
            {
                fail(result);
                continue;
            }
            // The device may still send less than it announced: of 288 bytes with 200 received,
            // only 200 are passed on, without the zero padding.
            received = std::min<uint32_t>(static_cast<uint32_t>(result), totalLength);
        }

        configurations.push_back(
            std::make_unique<UsbConfigurationDescriptor>(&facade, block.data(), received));
    }
}

uint16_t UsbDeviceImpl::getVid()
{
    return usb->getVendorId();
}

uint16_t UsbDeviceImpl::getPid()
{
    return usb->getProductId();
}

juce::String UsbDeviceImpl::getUid()
{
    // The location number as decimal text, so the ID follows the location rather than a serial
    // number.
    return juce::String(static_cast<juce::uint64>(location.getLocationNumber()));
}

uint16_t UsbDeviceImpl::getDeviceReleaseNumber()
{
    return UsbDeviceRelease::getNumber(deviceDescriptor.get());
}

juce::String UsbDeviceImpl::getDeviceReleaseNumberString()
{
    return UsbDeviceRelease::getText(deviceDescriptor.get());
}

juce::String UsbDeviceImpl::getProductName()
{
    return productName;
}

juce::String UsbDeviceImpl::getSerialNumber()
{
    return {};
}

UsbDeviceDescriptor* UsbDeviceImpl::getDeviceDescriptor()
{
    return deviceDescriptor.get();
}

int UsbDeviceImpl::getNumConfigurationDescriptors()
{
    return static_cast<int>(configurations.size());
}

std::unique_ptr<UsbConfigurationDescriptor> UsbDeviceImpl::getConfigurationDescriptorAtIndex(uint32_t index)
{
    // The index is a position in the list of blocks read successfully. The caller gets its own
    // copy, and null past the end.
    if (index >= configurations.size())
        return nullptr;
    return std::make_unique<UsbConfigurationDescriptor>(*configurations[index]);
}

std::unique_ptr<UsbConfigurationDescriptor> UsbDeviceImpl::getCurrentConfigurationDescriptor()
{
    // The list is filled only during construction, so it can be read before locking; an empty one
    // ends here without opening the handle.
    if (configurations.empty())
        return nullptr;

    const juce::ScopedLock sl(lock);
    // Declared after the lock, so it is destroyed first and any close happens while the lock is
    // still held.
    ScopedHandle handle(*this);
    if (handle.result != LIBUSB_SUCCESS)
        return nullptr;

    int value = 0;
    if (usb->getConfiguration(value) != LIBUSB_SUCCESS)
        return nullptr;

    for (auto& configuration : configurations)
    {
        // bConfigurationValue is the sixth byte; a shorter block counts as 0 instead of being read
        // past its end.
        const int stored = configuration->getLength() >= 6 ? configuration->getConfigurationValue() : 0;
        if (stored == value)
            return std::make_unique<UsbConfigurationDescriptor>(*configuration);
    }
    return nullptr;
}

juce::String UsbDeviceImpl::getStringDescriptorString(int16_t, uint8_t index)
{
    // The language is ignored: the reader is given only this device and the index.
    return UsbStringDescriptorReader::read(*this, index);
}

// With the handle already open, result stays 0 (LIBUSB_SUCCESS) and openedHere false, so a nested
// ScopedHandle leaves the closing to the outer one.
UsbDeviceImpl::ScopedHandle::ScopedHandle(UsbDeviceImpl& o) : owner(o)
{
    if (!owner.usb->isOpen())
    {
        result = owner.usb->open();
        openedHere = result == LIBUSB_SUCCESS;
    }
}

UsbDeviceImpl::ScopedHandle::~ScopedHandle()
{
    if (openedHere)
        owner.releaseHandleIfUnused();
}

void UsbDeviceImpl::releaseHandleIfUnused()
{
    // Callers hold the lock, because all three conditions change under it.
    if (status != 0 && openInterfaces.empty() && claimedAudioControlInterface < 0)
        usb->close();
}

int UsbDeviceImpl::findAudioControlInterface()
{
    // Falls back to the first stored configuration when the active one cannot be determined.
    // Without any, the result is -1 and open goes on without a claim.
    auto configuration = getCurrentConfigurationDescriptor();
    if (configuration == nullptr && !configurations.empty())
        configuration = std::make_unique<UsbConfigurationDescriptor>(*configurations.front());
    if (configuration == nullptr)
        return -1;

    juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
    configuration->getInterfaceDescriptors(interfaces);
    for (auto* descriptor : interfaces)
        if (descriptor->getInterfaceClass() == UsbInterfaceDescriptor::audioClass &&
            descriptor->getInterfaceSubclass() == 1)
            return descriptor->getInterfaceNumber();
    return -1;
}

juce::String UsbDeviceImpl::describeInterface(int interfaceNumber)
{
    // The result must match the sysfs directory name, since open pastes it into a command: system
    // name 1-2, configuration 1 and interface 0 give 1-2:1.0. The initial 1 covers a failed query
    // that leaves value untouched.
    int value = 1;
    usb->getConfiguration(value);
    return location.getSystemName() + ":" + juce::String(value) + "." + juce::String(interfaceNumber);
}

// Answers 0 when open, 1 when something else holds the device and 2 for other failures. Opens are
// not counted: a repeated open returns 0 at once, and a single close undoes them all.
int UsbDeviceImpl::open()
{
    const juce::ScopedLock sl(lock);
    if (status == 0)
        return 0;

    ScopedHandle handle(*this);
    const int result = handle.result;
    if (result != LIBUSB_SUCCESS)
    {
        logOpenFailure(result, productName);
        return result == LIBUSB_ERROR_BUSY ? 1 : 2;
    }

    const int audioControl = findAudioControlInterface();
    if (audioControl >= 0)
    {
        // Only a definite 1 stops here; any other answer, an error included, leaves the decision
        // to the claim below.
        if (usb->kernelDriverActive(audioControl) == 1)
        {
            const auto name = describeInterface(audioControl);
            log("Cannot control " + productName +
                ": the kernel's audio driver holds its audio-control interface; to hand it to ZEL (the "
                "interface's audio stops until it is plugged in again) run: echo " +
                name + " | sudo tee /sys/bus/usb/devices/" + name + "/driver/unbind");
            return 1;
        }

        const int claim = usb->claimInterface(audioControl);
        if (claim != LIBUSB_SUCCESS)
        {
            UsbSystemLog::write("UacLib: libusb_claim_interface() failed " +
                                UsbSystemLog::formatStatus(claim));
            if (claim == LIBUSB_ERROR_BUSY)
                log("Cannot control " + productName + ": another program is using it.");
            return claim == LIBUSB_ERROR_BUSY ? 1 : 2;
        }
        // Recorded only after a successful claim, so close and the destructor never release an
        // interface that was refused.
        claimedAudioControlInterface = audioControl;
    }

    // Set before handle is destroyed, which keeps the libusb handle open. On the failing returns
    // above status is still 1, so a handle opened here is closed again.
    status = 0;
    return 0;
}

int UsbDeviceImpl::close()
{
    const juce::ScopedLock sl(lock);
    if (claimedAudioControlInterface >= 0)
        usb->releaseInterface(claimedAudioControlInterface);
    // Both fields are reset before releaseHandleIfUnused tests them. An interface still in
    // openInterfaces keeps the handle open.
    claimedAudioControlInterface = -1;
    status = 1;
    releaseHandleIfUnused();
    return 0;
}

int UsbDeviceImpl::sendRequest(UsbRequest& request)
{
    // The limit also keeps the cast to uint16_t below exact; a length of 65544 would otherwise
    // wrap to 8.
    if (request.getDataLength() > maximumControlTransferBytes)
        return 2;

    const juce::ScopedLock sl(lock);
    ScopedHandle handle(*this);
    if (handle.result != LIBUSB_SUCCESS)
        return 2;

    // The lock is held for the whole transfer, so other locked calls, even getStatus, wait until
    // it completes or times out.
    const int result = usb->controlTransfer(
        request.getBmRequestType(), request.getBRequest(), request.getWValue(), request.getWIndex(),
        request.getDataPtr(), static_cast<uint16_t>(request.getDataLength()), request.getTimeoutMs());

    if (result < 0)
        return 2;

    // A short reply is a success: 18 bytes received for 64 requested return 0 with 18 recorded. On
    // failure the request's done length is not touched.
    request.setLenDone(static_cast<uint32_t>(result));
    return 0;
}

int UsbDeviceImpl::getStatus()
{
    const juce::ScopedLock sl(lock);
    return status;
}

int UsbDeviceImpl::findAndOpenInterface(int interfaceNumber, UsbInterfaceHandle& out)
{
    const juce::ScopedLock sl(lock);
    ScopedHandle handle(*this);

    int result = handle.result;
    // An interface already in the set is not claimed again. The set does not count, so the first
    // closeInterface for that number ends the claim.
    if (result == LIBUSB_SUCCESS && openInterfaces.count(interfaceNumber) == 0)
        result = usb->claimInterface(interfaceNumber);

    if (result != LIBUSB_SUCCESS)
    {
        UsbSystemLog::write("UacLib: libusb_claim_interface() failed " + UsbSystemLog::formatStatus(result));
        log("Could not open interface");
        return 2;
    }

    // Inserted before the ScopedHandle is destroyed, so a handle opened here outlives this call
    // even on a closed device.
    openInterfaces.insert(interfaceNumber);
    out.interfaceNumber = interfaceNumber;
    return 0;
}

int UsbDeviceImpl::closeInterface(UsbInterfaceHandle& handle)
{
    if (!handle.isOpen())
        return 0;

    const juce::ScopedLock sl(lock);
    if (openInterfaces.erase(handle.interfaceNumber) > 0)
    {
        const int result = usb->releaseInterface(handle.interfaceNumber);
        // An unplugged device has nothing left to release, so that error is not logged.
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_NO_DEVICE)
            log("Failed to close interface");
    }
    handle.interfaceNumber = -1;
    // Runs after the erase, so closing the last interface of a closed device also closes the
    // libusb handle.
    releaseHandleIfUnused();
    return 0;
}

} // namespace UacLib

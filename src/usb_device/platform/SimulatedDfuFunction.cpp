/*
 * Plays the device side of a firmware update, answering requests and keeping what was downloaded.
 * A request comes in through handleRequest, where answer moves the DFU state and record adds it to
 * the trace, both under one mutex. When a request makes the device leave, leaveBus marks the
 * device object gone at once and posts the detach to the message thread, which may later attach a
 * new object from makeDevice. State, blocks and counters live here rather than in the device
 * object, so they carry over from one appearance to the next.
 */
#include "usb_device/platform/SimulatedDfuFunction.h"

#include <cstring>

#include "usb_device/UsbDfuOperations.h"
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"
#include "usb_device/platform/SimulatedUsbBus.h"

namespace UacLib
{

namespace
{

using Ops = UsbDfuOperations;

// Low byte first, as USB descriptors need it: 0x0110 becomes 10 01.
void putWord(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Gives 0xFF when there is no current configuration or it holds no DFU interface.
uint8_t dfuInterfaceNumberOf(SimulatedDfuDeviceImpl& device)
{
    auto configuration = device.getCurrentConfigurationDescriptor();
    auto dfu = configuration != nullptr ? Ops::findDfuInterface(*configuration) : nullptr;
    return dfu != nullptr ? dfu->getInterfaceNumber() : uint8_t(0xFF);
}

} // namespace

std::shared_ptr<SimulatedDfuFunction> SimulatedDfuFunction::create(SimulatedUsbBus& bus,
                                                                   SimulatedProduct product)
{
    // Shared ownership is required: makeDevice and leaveBus call shared_from_this, which throws on
    // an object no shared_ptr owns.
    return std::make_shared<SimulatedDfuFunction>(bus, SimulatedProducts::getDefinition(product));
}

// Both release numbers start at the definition's own, so a reboot changes nothing until a setter
// has been called.
SimulatedDfuFunction::SimulatedDfuFunction(SimulatedUsbBus& bus_,
                                           const SimulatedDeviceDefinition& runTimeDefinition)
    : bus(&bus_), definition(runTimeDefinition), releaseAfterReboot(runTimeDefinition.releaseNumber),
      factoryRelease(runTimeDefinition.releaseNumber)
{
}

// Returns null once the bus is gone, since the bus is held by a weak reference only.
SimulatedDfuDeviceImpl* SimulatedDfuFunction::attachDevice(Mode mode)
{
    auto* target = bus.get();
    if (target == nullptr)
        return nullptr;
    return static_cast<SimulatedDfuDeviceImpl*>(target->attach(makeDevice(mode)));
}

void SimulatedDfuFunction::setFaults(const Faults& newFaults)
{
    const std::lock_guard<std::mutex> lock(mutex);
    faults = newFaults;
    // Lets the one-time stall of stallOnBlock happen again. The count of data blocks is not reset,
    // so unplugAfterBlocks counts from the creation of this object.
    stalled = false;
}

void SimulatedDfuFunction::setReattachDelayMs(int milliseconds)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Affects the next departure; one already posted carries its own copy of the delay.
    reattachDelayMs = milliseconds;
}

void SimulatedDfuFunction::setBlockDelayMs(int milliseconds)
{
    const std::lock_guard<std::mutex> lock(mutex);
    blockDelayMs = juce::jmax(0, milliseconds);
}

void SimulatedDfuFunction::setReleaseAfterReboot(uint16_t releaseNumber)
{
    const std::lock_guard<std::mutex> lock(mutex);
    releaseAfterReboot = releaseNumber;
}

void SimulatedDfuFunction::setFactoryReleaseNumber(uint16_t releaseNumber)
{
    const std::lock_guard<std::mutex> lock(mutex);
    factoryRelease = releaseNumber;
}

std::unique_ptr<SimulatedDfuDeviceImpl> SimulatedDfuFunction::makeDevice(Mode mode)
{
    // The lock covers just the copy of the definition. The mutex is not recursive, so makeDevice
    // must not be called while it is held.
    const auto current = [this]
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return definition;
    }();

    if (mode == Mode::runTime)
        return std::make_unique<SimulatedDfuDeviceImpl>(current, shared_from_this());

    // In DFU mode the device has one configuration whose interface 0 is the DFU interface.
    std::vector<uint8_t> device{18, 1};
    putWord(device, 0x0200);
    device.insert(device.end(), {0, 0, 0, 64});
    putWord(device, current.vendorId);
    putWord(device, current.productId);
    putWord(device, current.releaseNumber);
    // Manufacturer is string 1, product is string 2, there is no serial number, and there is one
    // configuration. This completes the 18 bytes announced in the first byte: 2 + 2 + 4 + 6 + 4.
    device.insert(device.end(), {1, 2, 0, 1});

    // The total length of 27 is the configuration, interface and DFU functional descriptors at 9
    // bytes each; it must change with them.
    std::vector<uint8_t> configuration{9, 2, 27, 0, 1, 1, 0, 0x80, 250};
    configuration.insert(configuration.end(), {9, 4, 0, 0, 0, 0xFE, 1, 2, 0});
    // The functional descriptor: three bytes here, then detach timeout, transfer size and DFU
    // version as words, 9 bytes in all.
    configuration.insert(configuration.end(), {9, 0x21, 0x05});
    putWord(configuration, 1000);
    putWord(configuration, Ops::blockSize);
    putWord(configuration, 0x0110);

    std::map<uint8_t, juce::String> strings{{1, current.manufacturer}, {2, current.productName}};
    return std::make_unique<SimulatedDfuDeviceImpl>(
        std::move(device), std::vector<std::vector<uint8_t>>{std::move(configuration)}, std::move(strings),
        shared_from_this());
}

// Run-time mode takes in the whole range of vendor codes, though answer serves just the enter-DFU
// request there; the others stall and still reach the trace.
bool SimulatedDfuFunction::handles(Mode mode, const UsbRequest& request)
{
    const auto type = request.getBmRequestType();
    const auto code = request.getBRequest();
    const bool vendorCode = code >= Ops::revertToFactoryRequest && code <= Ops::selectImageRequest;

    if (mode == Mode::runTime)
        return type == Ops::dfuRequestOut && vendorCode;

    return (type == Ops::dfuRequestOut && (vendorCode || code == Ops::dfuDownload)) ||
           (type == Ops::dfuRequestIn && code == Ops::dfuGetStatus);
}

int SimulatedDfuFunction::handleRequest(SimulatedDfuDeviceImpl& device, UsbRequest& request)
{
    int delayMs = 0;
    int result = 0;
    {
        // One lock spans both steps, so the trace has the same order as the state changes.
        const std::lock_guard<std::mutex> lock(mutex);
        result = answer(device, request);
        record(request, result);
        // The end block has no data and costs no time. The delay is copied here so that the sleep
        // happens without the lock and the getters stay responsive.
        if (request.getBRequest() == Ops::dfuDownload && request.getDataLength() > 0)
            delayMs = blockDelayMs;
    }
    // On the firmware job's thread, as a device that is slow to take a block keeps it waiting.
    if (delayMs > 0)
        juce::Thread::sleep(delayMs);
    return result;
}

// Needs the mutex held by the caller. Returns 0 for an answer and 2 for a stall, which record
// turns into the outcome.
int SimulatedDfuFunction::answer(SimulatedDfuDeviceImpl& device, UsbRequest& request)
{
    const auto code = request.getBRequest();

    if (device.getMode() == Mode::runTime)
    {
        if (code == Ops::enterDfuModeRequest && request.getWIndex() == dfuInterfaceNumberOf(device))
        {
            // The DFU state starts afresh, while blocks and trace from earlier updates are kept.
            ++enterCount;
            bStatus = 0;
            bState = UsbDfu::dfuIdle;
            leaveBus(device, !faults.noReattach, Mode::dfu);
            return 0;
        }
        return 2;
    }

    switch (code)
    {
    case Ops::dfuGetStatus:
    {
        if (request.getDataLength() < 6)
            return 2;
        // Status, three bytes of poll timeout (zero, so the host may ask again at once), state,
        // and string index.
        const uint8_t reply[6] = {bStatus, 0, 0, 0, bState, 0};
        std::memcpy(request.getDataPtr(), reply, sizeof(reply));
        request.setLenDone(6);
        // The reply shows the state before this step, so a block reads as Download Sync once and
        // as Download Idle on the next poll. Error and Manifest are not moved on by polling.
        if (bState == UsbDfu::dfuDownloadSync)
            bState = UsbDfu::dfuDownloadIdle;
        else if (bState == UsbDfu::dfuManifestSync)
            bState = UsbDfu::dfuIdle;
        return 0;
    }

    case Ops::dfuDownload:
    {
        // The descriptors from makeDevice put the DFU interface at number 0.
        if (request.getWIndex() != 0)
            return 2;

        const auto length = request.getDataLength();
        const auto number = request.getWValue();
        // Creates the image's entry on first use, even if the block then stalls, and
        // getNumImagesReceived counts it.
        auto& image = blocks[currentImage];

        if (length == 0)
        {
            // The end block is kept with its number and no data: getBlocks shows it, getImage
            // gains no bytes from it.
            image.push_back({number, {}});
            complete[currentImage] = true;
            // The error wins when both faults name the same image.
            if (faults.errorStatusAfterImage == currentImage)
            {
                bStatus = errorVerify;
                bState = UsbDfu::dfuError;
            }
            else if (faults.busyAfterImage == currentImage)
            {
                bState = UsbDfu::dfuManifest;
            }
            else
            {
                bState = UsbDfu::dfuManifestSync;
            }
            return 0;
        }

        // Stalls before anything is stored, so a retry of the block appears just once in the
        // image.
        if (faults.stallOnBlock == static_cast<int>(number) && !stalled)
        {
            stalled = true;
            return 2;
        }

        const auto* bytes = request.getDataPtr();
        image.push_back({number, std::vector<uint8_t>(bytes, bytes + length)});
        request.setLenDone(length);
        bState = UsbDfu::dfuDownloadSync;

        // Counts over all images. The block is already stored and still answered with 0; the
        // device is gone for the request after it.
        if (++dataBlocks == faults.unplugAfterBlocks)
            leaveBus(device, false, Mode::dfu);
        return 0;
    }

    case Ops::selectImageRequest:
        currentImage = request.getWValue();
        // Error and Manifest survive the selection, so the next status request still shows the
        // fault.
        if (bState != UsbDfu::dfuError && bState != UsbDfu::dfuManifest)
            bState = UsbDfu::dfuIdle;
        return 0;

    case Ops::revertToFactoryRequest:
        if (faults.revertFails)
            return 2;
        ++revertCount;
        // Takes effect at the reboot, which picks the release number by this flag.
        revertedToFactory = true;
        return 0;

    case Ops::rebootRequest:
        if (faults.rebootFails)
            return 2;
        ++rebootCount;
        // Must come before leaveBus, because the returning device is built from this definition.
        // With a factory release of 0x0150 and 0x0160 set for the reboot, the device returns as
        // 0x0160, or as 0x0150 after an accepted revert.
        definition.releaseNumber = revertedToFactory ? factoryRelease : releaseAfterReboot;
        revertedToFactory = false;
        leaveBus(device, true, Mode::runTime);
        return 0;

    default:
        return 2;
    }
}

bool SimulatedDfuFunction::allowsInterfaceOpen(Mode mode) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return mode != Mode::dfu || !faults.dfuInterfacesHeld;
}

// Called from answer with the mutex held, so the delay is read here and not in the callback.
void SimulatedDfuFunction::leaveBus(SimulatedDfuDeviceImpl& device, bool comeBack, Mode returnMode)
{
    device.markGone();

    // The callback finds the device by its uid, as the object may no longer exist when it runs.
    const auto uid = device.getUid();
    const int delay = reattachDelayMs;
    auto self = shared_from_this();
    auto target = bus;

    // The captured shared pointer keeps this object alive until the callback has run, while the
    // bus is followed weakly and may vanish first.
    juce::MessageManager::callAsync(
        [self, target, uid, comeBack, returnMode, delay]
        {
            auto* b = target.get();
            if (b == nullptr)
                return;

            for (int i = 0; i < b->getNumAttached(); ++i)
                if (b->getAttached(i)->getUid() == uid)
                {
                    // The loop ends here because detaching changes the list it walks.
                    b->detach(b->getAttached(i));
                    break;
                }

            // A listener of the unplug may have taken the bus away.
            if (auto* still = target.get(); still != nullptr && comeBack)
                still->attachAfter(delay, [self, returnMode] { return self->makeDevice(returnMode); });
        });
}

void SimulatedDfuFunction::record(const UsbRequest& request, int result)
{
    auto entry = SimulatedRequestRecord::fromRequest(request, result,
                                                     result == 0 ? SimulatedRequestRecord::Outcome::answered
                                                                 : SimulatedRequestRecord::Outcome::stalled);
    const auto* bytes = request.getDataPtr();
    // Stalled requests keep no data. For reads only the bytes really returned count: a status
    // request with a 64-byte buffer records 6.
    if (result == 0)
        entry.data.assign(bytes, bytes + std::min(request.getDataLength(), request.getDirection() != 0
                                                                               ? request.getLenDone()
                                                                               : request.getDataLength()));
    trace.push_back(std::move(entry));
}

// Joins the blocks in order of arrival, whatever their numbers; an unknown index gives an empty
// result.
std::vector<uint8_t> SimulatedDfuFunction::getImage(int index) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint8_t> bytes;
    const auto it = blocks.find(index);
    if (it != blocks.end())
        for (const auto& block : it->second)
            bytes.insert(bytes.end(), block.data.begin(), block.data.end());
    return bytes;
}

std::vector<SimulatedDfuFunction::Block> SimulatedDfuFunction::getBlocks(int index) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    const auto it = blocks.find(index);
    return it != blocks.end() ? it->second : std::vector<Block>{};
}

// Set by the end block, also when a fault makes the image end in an error.
bool SimulatedDfuFunction::isImageComplete(int index) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    const auto it = complete.find(index);
    return it != complete.end() && it->second;
}

int SimulatedDfuFunction::getNumImagesReceived() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(blocks.size());
}

std::vector<SimulatedRequestRecord> SimulatedDfuFunction::getTrace() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return trace;
}

int SimulatedDfuFunction::getEnterCount() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return enterCount;
}

int SimulatedDfuFunction::getRebootCount() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return rebootCount;
}

int SimulatedDfuFunction::getRevertCount() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return revertCount;
}

// Changes as soon as the reboot is accepted, before the device is back on the bus.
uint16_t SimulatedDfuFunction::getReleaseNumber() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return definition.releaseNumber;
}

} // namespace UacLib

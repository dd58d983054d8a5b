#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <juce_events/juce_events.h>

#include "usb_device/UsbRequest.h"
#include "usb_device/platform/SimulatedDeviceDefinition.h"
#include "usb_device/platform/SimulatedProducts.h"
#include "usb_device/platform/SimulatedRequestRecord.h"

namespace UacLib
{

class SimulatedDfuDeviceImpl;
class SimulatedUsbBus;

/** The firmware-update side of one simulated interface, which outlives the
    device objects it appears as: the run-time device, the device in DFU mode
    after the enter-DFU request, and the run-time device again after the reboot.

    It keeps every downloaded block per image, so a test compares what arrived
    with the file byte for byte, and injects the faults a real update meets.
    Requests arrive on the firmware job's thread; the device leaves and comes
    back on the message thread, as hot-plug would have it. */
class SimulatedDfuFunction : public std::enable_shared_from_this<SimulatedDfuFunction>
{
public:
    enum class Mode
    {
        runTime,
        dfu
    };

    struct Faults
    {
        /** The status request after this image's end block reports an error (-1: never). */
        int errorStatusAfterImage = -1;
        /** After the enter-DFU request the device leaves and never comes back. */
        bool noReattach = false;
        /** The first download of this block number stalls (-1: never). */
        int stallOnBlock = -1;
        /** The device leaves the bus right after this many data blocks (-1: never). */
        int unplugAfterBlocks = -1;
        /** The device is still manifesting this image when the next one is selected:
            its status reads DFU Manifest instead of DFU Idle (-1: never). */
        int busyAfterImage = -1;
        /** The reboot request stalls; the device stays in DFU mode. */
        bool rebootFails = false;
        /** The revert-to-factory request stalls. */
        bool revertFails = false;
        /** In DFU mode no interface can be opened (another program holds the device). */
        bool dfuInterfacesHeld = false;
    };

    struct Block
    {
        uint16_t number = 0;
        std::vector<uint8_t> data;
    };

    static constexpr uint8_t errorVerify = 0x07;

    static std::shared_ptr<SimulatedDfuFunction> create(SimulatedUsbBus& bus, SimulatedProduct product);
    SimulatedDfuFunction(SimulatedUsbBus& bus, const SimulatedDeviceDefinition& runTimeDefinition);

    /** Plugs the device in, in run-time mode or already in DFU mode; from another
        thread than the message thread it arrives asynchronously, as with SimulatedUsbBus::attach. */
    SimulatedDfuDeviceImpl* attachDevice(Mode mode = Mode::runTime);

    void setFaults(const Faults& faults);
    void setReattachDelayMs(int milliseconds);
    /** How long the device takes over each data block, as a slow device would (0: no time). */
    void setBlockDelayMs(int milliseconds);
    /** The release number the device reports after the next reboot. */
    void setReleaseAfterReboot(uint16_t releaseNumber);
    void setFactoryReleaseNumber(uint16_t releaseNumber);

    /** True when the request belongs to the firmware update in the given mode. */
    static bool handles(Mode mode, const UsbRequest& request);
    /** Answers a request handles() accepted, on behalf of the device: 0 or 2. */
    int handleRequest(SimulatedDfuDeviceImpl& device, UsbRequest& request);
    /** Whether the device in this mode lets an interface be opened now. */
    bool allowsInterfaceOpen(Mode mode) const;

    // What the device saw (copies, safe from any thread).
    std::vector<uint8_t> getImage(int index) const;
    std::vector<Block> getBlocks(int index) const;
    bool isImageComplete(int index) const;
    int getNumImagesReceived() const;
    std::vector<SimulatedRequestRecord> getTrace() const;
    int getEnterCount() const;
    int getRebootCount() const;
    int getRevertCount() const;
    uint16_t getReleaseNumber() const;

private:
    std::unique_ptr<SimulatedDfuDeviceImpl> makeDevice(Mode mode);
    void leaveBus(SimulatedDfuDeviceImpl& device, bool comeBack, Mode returnMode);
    int answer(SimulatedDfuDeviceImpl& device, UsbRequest& request);
    void record(const UsbRequest& request, int result);

    juce::WeakReference<SimulatedUsbBus> bus;
    SimulatedDeviceDefinition definition;

    mutable std::mutex mutex;
    Faults faults;
    int reattachDelayMs = 20;
    int blockDelayMs = 0;
    uint16_t releaseAfterReboot;
    uint16_t factoryRelease;
    bool revertedToFactory = false;

    uint8_t bStatus = 0;
    uint8_t bState = 2;
    int currentImage = 0;
    int dataBlocks = 0;
    bool stalled = false;
    std::map<int, std::vector<Block>> blocks;
    std::map<int, bool> complete;
    std::vector<SimulatedRequestRecord> trace;
    int enterCount = 0;
    int rebootCount = 0;
    int revertCount = 0;
};

} // namespace UacLib

#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "usb_device/UsbDevice.h"
#include "usb_device/firmware/FirmwareImage.h"
#include "utility/ListenerArray.h"

namespace UacLib
{

class UsbDfuImplBase;

/** Writes a firmware file into an interface over USB DFU, or returns the device
    to its factory image. Each transfer runs as a job on a thread of its own;
    status and progress reach the listeners on the message thread, in order. */
class UsbDfu
{
public:
    enum Status : int
    {
        initial = 0,
        enteringDfuMode = 2,
        transferring = 3,
        rebooting = 4,
        complete = 5,
        failed = 6
    };

    /** The device's bState in a DFU status reply. */
    enum State : int
    {
        appIdle = 0,
        appDetach = 1,
        dfuIdle = 2,
        dfuDownloadSync = 3,
        dfuDownloadBusy = 4,
        dfuDownloadIdle = 5,
        dfuManifestSync = 6,
        dfuManifest = 7,
        dfuManifestWaitReset = 8,
        dfuUploadIdle = 9,
        dfuError = 10
    };

    /** The fixed waits of a job; tests shorten them. */
    struct Timing
    {
        /** After the enter-DFU request, before the device is looked up again. */
        int reattachWaitMs = 10000;
        /** Before the revert request. */
        int revertWaitMs = 2000;
        /** Stands in for the job's waits when set: gets the wait in milliseconds, on the job's
            thread, and returns by then or once that thread is told to exit. */
        std::function<void(int milliseconds)> sleeper;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void usbDfuProgressUpdate(UsbDfu* dfu, unsigned int done, unsigned int total) = 0;
        virtual void usbDfuStatusUpdate(UsbDfu* dfu, Status status) = 0;
    };

    explicit UsbDfu(UsbDevice* device);
    /** Waits for a running job to end (its waits are cut short). */
    ~UsbDfu();

    /** 10 no such file; 11 unreadable, invalid, or without the marker when one is required; 0 loaded. */
    int loadFirmwareImageFromFile(const juce::File& file, bool requireHeader);
    /** 0 loaded; 11 when the bytes have the marker but do not hold what their header says. */
    int loadFirmwareImageFromBuffer(const void* bytes, int length);

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    int startDownload();
    int startRevertToFactoryImage();
    /** The current job's status (initial before the first job); always 0. */
    int getStatus(Status& status) const;
    bool isProcessRunning() const;

    int startUpload();
    int abortTransfer();
    int getTransferProgress(unsigned int& done, unsigned int& total);
    int loadFirmwareImageFromDevice() { return 2; }

    void progressUpdate(unsigned int done, unsigned int total);
    void statusChanged(Status status);
    void clearLoadedImage() {}

    /** True when configuration 0 has a DFU interface as interface 0, as a device in DFU mode has. */
    static bool isDeviceInDfuMode(UsbDevice* device);
    static bool isDeviceInDfuMode(UsbConfigurationDescriptor* configuration);
    static juce::String stateToString(State state);

    void setTiming(const Timing& newTiming) { timing = newTiming; }
    const Timing& getTiming() const { return timing; }

    UsbDevice* getDevice() const { return device; }
    firmware::Image& getImage() { return image; }

private:
    UsbDevice* const device;
    std::unique_ptr<UsbDfuImplBase> pimpl;
    utility::ListenerArray<Listener> listeners;
    firmware::Image image;
    Timing timing;

    JUCE_DECLARE_NON_COPYABLE(UsbDfu)
};

} // namespace UacLib

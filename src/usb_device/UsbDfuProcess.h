#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

#include "usb_device/UsbDfu.h"
#include "usb_device/UsbDfuDeviceGuard.h"
#include "usb_device/platform/UsbInterfaceAccess.h"
#include "utility/ListenerArray.h"

namespace UacLib
{

/** One firmware job (download or revert) and what the two have in common:
    the status and progress, handed to the listeners on the message thread, and
    bringing the device into DFU mode.

    A job's thread stops early only when the job is destroyed while it runs: its
    waits and its hand-overs to the message thread then end at once, and it
    sends nothing more once the current request has returned. Leaving it running
    would have it use the device and the image after their owner has gone. */
class UsbDfuProcess
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void statusChanged(UsbDfu::Status status) = 0;
        virtual void progressChanged(unsigned int done, unsigned int total) = 0;
    };

    virtual void start() = 0;
    virtual ~UsbDfuProcess();
    virtual bool isRunning() const = 0;

    /** Message thread, before start(). */
    void addListener(Listener* listener) { listeners.add(listener); }

    UsbDfu::Status getStatus() const { return static_cast<UsbDfu::Status>(status.load()); }
    unsigned int getProgressDone() const { return progressDone; }
    unsigned int getProgressTotal() const { return progressTotal; }

protected:
    UsbDfuProcess(juce::Thread& thread, UsbDevice* device, const UsbDfu::Timing& timing);

    /** Sets the status and waits until the listeners have heard it on the message
        thread; an unchanged status is not told. False when the job must stop. */
    bool setStatus(UsbDfu::Status newStatus);
    /** Stores the progress and waits until the listeners have heard it. False when the job must stop. */
    bool setProgress(unsigned int done, unsigned int total);

    /** Runs the function on the message thread and waits for it; false (and not
        run) when the job is told to stop first. */
    bool runOnMessageThread(std::function<void()> function);
    /** Waits; false when the job is told to stop meanwhile. */
    bool pause(int milliseconds);
    bool shouldStop() const { return thread.threadShouldExit(); }

    /** Starts following the device list, so a device that leaves it is never used again. */
    bool beginWatchingDevices();
    /** Stops following the device list. Call before the final status. */
    void endWatchingDevices();

    /** The job's first steps: a device idle in DFU mode gets its interface 0 opened;
        any other is switched into DFU mode (status 2) and reconnected. 0 or 2. */
    int connectInDfuMode(UsbInterfaceHandle& dfuInterface);

    /** Sends the reboot request and closes the interface and the device; the request's result. */
    int exitDfuMode(UsbInterfaceHandle& dfuInterface);

    /** Ends the job: stops following the list, then tells the final status. */
    void finish(UsbDfu::Status finalStatus);

    /** A job's whole run: following the device list, into DFU mode, the transfer
        (0 on success), then the reboot. A job that may not start ends failed without
        touching the device; it and a failed transfer log failureMessage. */
    void runJob(bool mayStart, const std::function<int()>& transfer, const juce::String& failureMessage);

    /** Stops the thread for the destructor of the derived job. */
    void stopThreadAndWait();

    juce::Thread& thread;
    std::shared_ptr<UsbDfuDeviceGuard> device;
    const UsbDfu::Timing timing;

    std::atomic<unsigned int> progressDone{0};
    std::atomic<unsigned int> progressTotal{0};
    std::atomic<int> status{UsbDfu::initial};
    utility::ListenerArray<Listener> listeners;
};

} // namespace UacLib

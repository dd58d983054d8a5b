/*
 * Drives one firmware job on a worker thread: follow the device list, bring the device into DFU
 * mode, run the transfer it is handed, reboot and report the outcome. The worker writes status and
 * progress to atomics, and listeners hear of them on the message thread while the worker waits for
 * them to return. Handing work over or pausing reports false once the thread is told to exit, so
 * the job can wind down. Device access goes through a shared guard, which can outlive the job when
 * its clean-up has to be posted.
 */
#include "usb_device/UsbDfuProcess.h"

#include <condition_variable>
#include <mutex>

#include <juce_events/juce_events.h>

#include "usb_device/UsbDfuOperations.h"

namespace UacLib
{

namespace
{

void log(const juce::String& message)
{
    juce::Logger::writeToLog(message);
}

/** A call waiting for the message thread. The caller may give up on it (its job
    is being destroyed); the message then finds it cancelled and does nothing. */
struct PendingCall
{
    // Guards both flags and is held while the function runs, so the waiter cannot cancel a call
    // that is halfway through.
    std::mutex mutex;
    std::condition_variable done;
    std::function<void()> function;
    bool finished = false;
    bool cancelled = false;
};

} // namespace

UsbDfuProcess::UsbDfuProcess(juce::Thread& thread_, UsbDevice* device_, const UsbDfu::Timing& timing_)
    : thread(thread_), device(std::make_shared<UsbDfuDeviceGuard>(device_)), timing(timing_)
{
}

UsbDfuProcess::~UsbDfuProcess()
{
    // Normally the job stopped watching before it ended; a job cut short may not have.
    if (device->isWatching())
    {
        // Watching starts and stops on the message thread. From another thread the stop is posted,
        // and the captured shared pointer keeps the guard alive until it runs.
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager != nullptr && messageManager->isThisTheMessageThread())
            device->stopWatching();
        else
            juce::MessageManager::callAsync([guard = device] { guard->stopWatching(); });
    }
}

void UsbDfuProcess::stopThreadAndWait()
{
    // The exit flag is set before the wake-up, so a thread woken in pause() sees it and gives up.
    // The wait has no time limit, because the thread still uses members of the job.
    thread.signalThreadShouldExit();
    thread.notify();
    thread.waitForThreadToExit(-1);
}

bool UsbDfuProcess::runOnMessageThread(std::function<void()> function)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || shouldStop())
        return false;

    // Posting from the message thread and then waiting would block the very thread that has to run
    // the call.
    if (messageManager->isThisTheMessageThread())
    {
        function();
        return true;
    }

    // Both sides share ownership, so a message delivered after the waiter gave up still finds the
    // cancelled flag, even if the job itself is gone.
    auto call = std::make_shared<PendingCall>();
    call->function = std::move(function);

    const bool posted = juce::MessageManager::callAsync(
        [call]
        {
            const std::lock_guard<std::mutex> lock(call->mutex);
            if (call->cancelled)
                return;
            call->function();
            call->finished = true;
            call->done.notify_all();
        });
    if (!posted)
        return false;

    std::unique_lock<std::mutex> lock(call->mutex);
    while (!call->finished)
    {
        // Reached only while the call is unfinished and the mutex is held, so false means the
        // function has not run and will not run.
        if (shouldStop())
        {
            call->cancelled = true;
            return false;
        }
        // Stopping the thread does not signal this condition, so the exit flag is polled every 10
        // ms. Otherwise a message thread waiting in stopThreadAndWait() and this worker would wait
        // for each other.
        call->done.wait_for(lock, std::chrono::milliseconds(10));
    }
    return true;
}

bool UsbDfuProcess::pause(int milliseconds)
{
    // A sleeper, when set, replaces the real wait. notify() can cut thread.wait() short, and a
    // negative time must not reach it, as it would wait without limit.
    if (timing.sleeper)
        timing.sleeper(milliseconds);
    else if (milliseconds > 0)
        thread.wait(milliseconds);
    return !shouldStop();
}

bool UsbDfuProcess::setStatus(UsbDfu::Status newStatus)
{
    if (status.exchange(newStatus) == newStatus)
        return !shouldStop();

    return runOnMessageThread(
        [this]
        {
            const auto current = getStatus();
            listeners.call([current](Listener& l) { l.statusChanged(current); });
        });
}

bool UsbDfuProcess::setProgress(unsigned int done, unsigned int total)
{
    progressDone = done;
    progressTotal = total;

    return runOnMessageThread(
        [this]
        {
            const unsigned int d = progressDone;
            const unsigned int t = progressTotal;
            listeners.call([d, t](Listener& l) { l.progressChanged(d, t); });
        });
}

bool UsbDfuProcess::beginWatchingDevices()
{
    return runOnMessageThread([this] { device->startWatching(*UsbDevices::getInstance()); });
}

void UsbDfuProcess::endWatchingDevices()
{
    runOnMessageThread([this] { device->stopWatching(); });
}

void UsbDfuProcess::finish(UsbDfu::Status finalStatus)
{
    // Watching ends first, so a listener told of the final status finds the job no longer
    // following the device list.
    endWatchingDevices();
    setStatus(finalStatus);
}

void UsbDfuProcess::runJob(bool mayStart, const std::function<int()>& transfer,
                           const juce::String& failureMessage)
{
    if (!beginWatchingDevices())
        return;

    if (!mayStart)
    {
        log(failureMessage);
        finish(UsbDfu::failed);
        return;
    }

    UsbInterfaceHandle dfuInterface;
    if (connectInDfuMode(dfuInterface) != 0)
    {
        finish(UsbDfu::failed);
        return;
    }

    if (!setStatus(UsbDfu::transferring))
        return;

    if (transfer() != 0)
    {
        log(failureMessage);
        finish(UsbDfu::failed);
        return;
    }

    if (!setStatus(UsbDfu::rebooting))
        return;

    // The transfer is done; a device that restarts at once on the reboot request
    // may leave it unanswered, so its failure does not fail the job.
    if (exitDfuMode(dfuInterface) != 0)
        log("Failed to exit DFU mode");

    finish(UsbDfu::complete);
}

int UsbDfuProcess::connectInDfuMode(UsbInterfaceHandle& dfuInterface)
{
    UsbDfu::State state = UsbDfu::appIdle;
    const int statusResult =
        device->use([&](UsbDevice* d) { return UsbDfuOperations::getStatusFromDevice(d, state); });

    if (statusResult == 0 && state == UsbDfu::dfuIdle)
    {
        // Already in DFU mode (a job that failed earlier left it there).
        const int opened =
            device->use([&](UsbDevice* d) { return UsbDfuOperations::openInterface(d, 0, dfuInterface); });
        if (opened != 0)
        {
            log("Failed to open interface");
            log("Failed to open DFU interface");
            return 2;
        }
        return 0;
    }

    if (!setStatus(UsbDfu::enteringDfuMode))
        return 2;

    const auto wait = [this](int milliseconds)
    {
        return pause(milliseconds);
    };
    if (UsbDfuOperations::enterDfuMode(*device, dfuInterface, timing.reattachWaitMs, wait) != 0)
    {
        log("Failed to enter DFU mode");
        return 2;
    }
    return 0;
}

int UsbDfuProcess::exitDfuMode(UsbInterfaceHandle& dfuInterface)
{
    return device->use([&](UsbDevice* d) { return UsbDfuOperations::exitDfuMode(d, dfuInterface); });
}

} // namespace UacLib

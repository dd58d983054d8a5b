#include "support/DfuTiming.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include <juce_events/juce_events.h>

#include "support/MessageLoop.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedDfuDeviceImpl.h"

namespace zeltest
{

namespace
{

using Clock = std::chrono::steady_clock;

/** One look at the device list on the message thread. A job told to stop gives up on it; the look
    then finds it abandoned and leaves the list alone, which may have gone by then. */
struct Look
{
    std::mutex mutex;
    std::condition_variable done;
    std::optional<bool> holds;
    bool abandoned = false;
};

/** Looks on the message thread, where an arrival or a departure has reached every listener of the
    list (the job's own among them) once it shows there, until the condition holds; false when the
    deadline passes or the job is told to stop first. */
bool waitOnMessageThreadUntil(bool (*condition)(), Clock::time_point deadline)
{
    const auto over = [deadline]
    {
        return juce::Thread::currentThreadShouldExit() || Clock::now() >= deadline;
    };
    while (!over())
    {
        auto look = std::make_shared<Look>();
        juce::MessageManager::callAsync(
            [look, condition]
            {
                const std::lock_guard<std::mutex> lock(look->mutex);
                if (look->abandoned)
                    return;
                look->holds = condition();
                look->done.notify_all();
            });

        std::unique_lock<std::mutex> lock(look->mutex);
        // In short steps: nothing here hears of the stop request.
        while (!look->holds.has_value() && !over())
            look->done.wait_for(lock, std::chrono::milliseconds(5));
        look->abandoned = true;
        if (look->holds.value_or(false))
            return true;
        lock.unlock();
        juce::Thread::sleep(2);
    }
    return false;
}

bool noDeviceLeaving()
{
    for (auto* device : UacLib::UsbDevices::getInstance()->getDevices())
        if (auto* simulated = dynamic_cast<UacLib::SimulatedDfuDeviceImpl*>(device->getPimpl()))
            if (simulated->isGone())
                return false;
    return true;
}

bool updateModeListed()
{
    for (auto* device : UacLib::UsbDevices::getInstance()->getDevices())
        if (UacLib::UsbDfu::isDeviceInDfuMode(device))
            return true;
    return false;
}

void waitForTheBus(int milliseconds)
{
    const auto start = Clock::now();
    if (waitOnMessageThreadUntil(noDeviceLeaving, start + std::chrono::milliseconds(defaultTimeoutMs)))
        waitOnMessageThreadUntil(updateModeListed, start + std::chrono::milliseconds(milliseconds));
}

} // namespace

UacLib::UsbDfu::Timing dfuTiming()
{
    UacLib::UsbDfu::Timing timing;
    timing.reattachWaitMs = defaultTimeoutMs;
    timing.revertWaitMs = 1;
    timing.sleeper = waitForTheBus;
    return timing;
}

} // namespace zeltest

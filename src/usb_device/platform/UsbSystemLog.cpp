/*
 * Sends each line to the test sink when one is set, otherwise to syslog, which is opened once on
 * first use.
 */
#include "usb_device/platform/UsbSystemLog.h"

#include <mutex>

#include <libusb.h>
#include <syslog.h>

namespace UacLib
{

namespace
{

std::mutex& sinkLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const juce::String&)>& testSink()
{
    static std::function<void(const juce::String&)> sink;
    return sink;
}

} // namespace

void UsbSystemLog::write(const juce::String& message)
{
    {
        const std::lock_guard<std::mutex> lock(sinkLock());
        if (testSink())
        {
            // Runs with the lock held, so a sink must not call write() or setSinkForTesting(): the
            // mutex is not recursive.
            testSink()(message);
            return;
        }
    }

    static std::once_flag opened;
    std::call_once(opened, [] { ::openlog("zel", LOG_PID | LOG_PERROR, LOG_USER); });
    ::syslog(LOG_WARNING, "%s", message.toRawUTF8());
}

juce::String UsbSystemLog::formatStatus(int status)
{
    // The uint32_t step keeps a negative status at eight digits: -9 gives fffffff7, where sign
    // extension would give sixteen.
    return "0x" + juce::String::toHexString(static_cast<juce::int64>(static_cast<uint32_t>(status))) + " (" +
           libusb_error_name(status) + ")";
}

void UsbSystemLog::setSinkForTesting(std::function<void(const juce::String&)> sink)
{
    const std::lock_guard<std::mutex> lock(sinkLock());
    testSink() = std::move(sink);
}

} // namespace UacLib

#pragma once

#include <functional>

#include <juce_core/juce_core.h>

namespace UacLib
{

/** The system log of the USB layer: low-level failures with the platform's
    status in hexadecimal go to syslog and, as long as the process has a
    terminal or a journal behind standard error, there too. */
class UsbSystemLog
{
public:
    static void write(const juce::String& message);

    /** "0xfffffff7 (LIBUSB_ERROR_PIPE)": the status as an unsigned 32-bit hexadecimal
        number, and libusb's name for it. */
    static juce::String formatStatus(int status);

    /** Routes the lines elsewhere (null restores syslog); for tests. */
    static void setSinkForTesting(std::function<void(const juce::String&)> sink);
};

} // namespace UacLib

/*
 * Replaces libusb under the scanner and back end with objects that a test sets up and inspects.
 * parseLog turns log text into the queue of expected transfers held by a DeviceScript. ScriptedBus
 * wraps each plugged script in a new ReplayDevice on every enumeration, and that device consumes
 * the queue and writes handle state, claims and mismatches back into the script. Mismatches are
 * only recorded, so a test keeps its shared pointer and checks problems itself. Hot-plug notices
 * are counted under the bus lock and delivered by handleEvents, on the thread that calls it.
 */
#pragma once

// A scripted stand-in for libusb: devices that answer from a recorded transfer
// log, and a bus whose devices and hot-plug notices the test controls.

#include <array>
#include <deque>
#include <mutex>
#include <sstream>
#include <string>

#include <libusb.h>

#include <juce_core/juce_core.h>

#include "UsbTestSupport.h"
#include "usb_device/platform/LibusbBusBase.h"
#include "usb_device/platform/UsbSystemLog.h"

namespace libusbtest
{

/** One line of a transfer log: the 8 setup bytes, then "<" and the bytes the
    device sent back (or nothing, for an OUT transfer), or "!" and a libusb error. */
struct RecordedTransfer
{
    // Kept in wire order, so it can be compared byte for byte with the array controlTransfer
    // builds.
    std::array<uint8_t, 8> setup{};
    int result = 0;
    std::vector<uint8_t> reply;
};

// Reads word by word, with "<" and "!" switching where the following words go. "a1 01 00 01 00 0a
// 02 00 < 00 80" becomes a setup packet with length 2, the reply {0x00, 0x80} and result 0; ending
// in "! -9" instead, it has no reply and result -9. Bytes are hex and the error is decimal; a word
// that is not a number makes std::stoi or std::stoul throw.
inline std::vector<RecordedTransfer> parseLog(const std::string& text)
{
    std::vector<RecordedTransfer> log;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string word;
        RecordedTransfer t;
        size_t setupBytes = 0;
        enum
        {
            setup,
            reply,
            error
        } part = setup;
        while (words >> word)
        {
            if (word == "<")
                part = reply;
            else if (word == "!")
                part = error;
            else if (part == error)
                t.result = std::stoi(word);
            else if (part == reply)
                t.reply.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
            else if (setupBytes < 8)
                t.setup[setupBytes++] = static_cast<uint8_t>(std::stoul(word, nullptr, 16));
        }
        // Blank lines and lines with fewer than eight setup bytes leave no entry. Setup bytes past
        // the eighth were already ignored above.
        if (setupBytes == 8)
            log.push_back(t);
    }
    return log;
}

/** One physical device: what it answers and what was done to it. Shared by every
    enumeration that finds it, as a real device is. */
struct DeviceScript
{
    UacLib::LibusbDeviceBase::Location location;
    uint16_t vendorId = 0x3E5B;
    uint16_t productId = 10;
    juce::String name = "ZEL 16";

    // Guards the queues, counters and claim records. The location, IDs, name, kernelDriver and
    // configuration are read without it, so set them before another thread can reach the device.
    std::mutex lock;
    // Used up from the front, so the order of the log is the order the requests must come in.
    // Entries left at the end of a test are requests that were not made.
    std::deque<RecordedTransfer> transfers;
    std::vector<std::string> problems;
    // Each open() takes one entry: {LIBUSB_ERROR_ACCESS, LIBUSB_SUCCESS} fails once and then
    // opens. When none are left, opening succeeds.
    std::deque<int> openResults; // empty: success
    int kernelDriver = 0;
    int claimResult = LIBUSB_SUCCESS;
    int configuration = 1;

    // Belongs to the script, not to a ReplayDevice, so all devices made from one script see the
    // same handle state.
    bool handleOpen = false;
    // Counts attempts, failed ones included, while closes counts only calls that found the handle
    // open. The two differ after a failed open even if nothing leaked.
    int opens = 0;
    int closes = 0;
    std::vector<int> claimed;
    std::vector<int> released;

    static std::shared_ptr<DeviceScript> make(uint8_t bus, std::vector<uint8_t> ports, uint8_t address,
                                              uint16_t vid = 0x1234, uint16_t pid = 0x5678)
    {
        auto s = std::make_shared<DeviceScript>();
        s->location.busNumber = bus;
        s->location.portPath = std::move(ports);
        s->location.address = address;
        s->vendorId = vid;
        s->productId = pid;
        return s;
    }

    // Replaces what is left of an earlier log rather than adding to it.
    void setLog(const std::string& text)
    {
        const std::lock_guard<std::mutex> l(lock);
        const auto parsed = parseLog(text);
        transfers.assign(parsed.begin(), parsed.end());
    }
};

class ReplayDevice final : public UacLib::LibusbDeviceBase
{
public:
    explicit ReplayDevice(std::shared_ptr<DeviceScript> s) : script(std::move(s)) {}

    Location getLocation() const override { return script->location; }
    uint16_t getVendorId() const override { return script->vendorId; }
    uint16_t getProductId() const override { return script->productId; }
    juce::String getSystemProductName() const override { return script->name; }

    int open() override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        ++script->opens;
        int result = LIBUSB_SUCCESS;
        if (!script->openResults.empty())
        {
            result = script->openResults.front();
            script->openResults.pop_front();
        }
        // A failed open leaves the handle marked closed, even if an earlier open had succeeded.
        script->handleOpen = result == LIBUSB_SUCCESS;
        return result;
    }

    void close() override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        // A second close() in a row is accepted but not counted, so closes stays a count of real
        // handle closings.
        if (script->handleOpen)
            ++script->closes;
        script->handleOpen = false;
    }

    bool isOpen() const override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        return script->handleOpen;
    }

    // Checks the handle, the length and the queue before taking an entry, so a transfer refused by
    // any of these leaves the log where it was. The timeout is ignored, as replies come at once.
    int controlTransfer(uint8_t requestType, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                        uint16_t length, unsigned int) override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        if (!script->handleOpen)
        {
            script->problems.push_back("transfer without an open handle");
            return LIBUSB_ERROR_NO_DEVICE;
        }

        // libusb refuses control transfers above 4096 bytes on Linux, as usbfs does; the back end
        // must not hand it one.
        if (length > 4096)
        {
            script->problems.push_back("a transfer of " + std::to_string(length) + " bytes reached libusb");
            return LIBUSB_ERROR_INVALID_PARAM;
        }

        // The setup packet carries value, index and length low byte first: value 0x0102 gives 02
        // 01, and length 2 gives 02 00.
        const std::array<uint8_t, 8> setup{requestType,
                                           request,
                                           static_cast<uint8_t>(value & 0xFF),
                                           static_cast<uint8_t>(value >> 8),
                                           static_cast<uint8_t>(index & 0xFF),
                                           static_cast<uint8_t>(index >> 8),
                                           static_cast<uint8_t>(length & 0xFF),
                                           static_cast<uint8_t>(length >> 8)};

        if (script->transfers.empty())
        {
            script->problems.push_back("unexpected transfer " +
                                       juce::String::toHexString(setup.data(), 8).toStdString());
            return LIBUSB_ERROR_PIPE;
        }

        // The entry is taken even if the request differs, and its reply is still played. One wrong
        // request then costs one problem and the rest of the log stays in step.
        const auto expected = script->transfers.front();
        script->transfers.pop_front();
        if (expected.setup != setup)
            script->problems.push_back("expected " +
                                       juce::String::toHexString(expected.setup.data(), 8).toStdString() +
                                       ", got " + juce::String::toHexString(setup.data(), 8).toStdString());

        if (expected.result < 0)
            return expected.result;

        // A recorded reply shorter than the request is a short transfer: asked for 4 bytes with 2
        // recorded, it writes 2, returns 2 and leaves the rest of data alone.
        const auto count = std::min<size_t>(length, expected.reply.size());
        std::copy(expected.reply.begin(), expected.reply.begin() + static_cast<long>(count), data);
        // Bit 7 of the request type means device to host, where the count received is returned. A
        // write such as 0x21 with length 4 reports all 4 bytes as sent.
        return static_cast<int>((requestType & 0x80) != 0 ? count : length);
    }

    int getConfiguration(int& value) override
    {
        value = script->configuration;
        return script->handleOpen ? LIBUSB_SUCCESS : LIBUSB_ERROR_NO_DEVICE;
    }

    int kernelDriverActive(int) override { return script->kernelDriver; }

    int claimInterface(int number) override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        if (script->claimResult == LIBUSB_SUCCESS)
            script->claimed.push_back(number);
        return script->claimResult;
    }

    int releaseInterface(int number) override
    {
        const std::lock_guard<std::mutex> l(script->lock);
        script->released.push_back(number);
        return LIBUSB_SUCCESS;
    }

private:
    std::shared_ptr<DeviceScript> script;
};

/** A bus whose devices and hot-plug notices the test controls; safe to drive from
    the test while the scanner's event thread polls it. */
class ScriptedBus final : public UacLib::LibusbBusBase
{
public:
    explicit ScriptedBus(bool withHotplug) : hotplug(withHotplug) {}

    // The caller owns the new device objects, but they share the scripts, so a handle opened
    // through one enumeration shows as open in the next.
    std::vector<std::unique_ptr<UacLib::LibusbDeviceBase>> enumerate() override
    {
        const std::lock_guard<std::mutex> l(lock);
        std::vector<std::unique_ptr<UacLib::LibusbDeviceBase>> devices;
        for (auto& s : present)
            devices.push_back(std::make_unique<ReplayDevice>(s));
        return devices;
    }

    bool hasHotplug() override { return hotplug; }

    bool startHotplug(std::function<void()> onChange) override
    {
        const std::lock_guard<std::mutex> l(lock);
        callback = std::move(onChange);
        return hotplug;
    }

    void stopHotplug() override
    {
        const std::lock_guard<std::mutex> l(lock);
        callback = nullptr;
    }

    // Waits for a signal or the timeout, then calls the callback once per pending notice. Signals
    // sent close together can merge into one wake-up, which is why notices are counted:
    // plug(device, 2) still gives two calls.
    void handleEvents(int timeoutMs) override
    {
        wake.wait(timeoutMs);
        std::function<void()> notify;
        int count = 0;
        {
            // The callback and count are copied out so the callback runs unlocked; it may then
            // call enumerate(), which takes the same non-recursive mutex. Notices added meanwhile
            // wait for the next pass, and notices with no callback set are dropped.
            const std::lock_guard<std::mutex> l(lock);
            notify = callback;
            count = std::exchange(pendingNotices, 0);
        }
        for (int i = 0; notify && i < count; ++i)
            notify();
    }

    // The event stays signalled until a wait consumes it, so an interrupt that comes just before
    // the wait is not lost.
    void interruptEvents() override { wake.signal(); }

    /** Puts a device on the bus; notices: how many hot-plug notices announce it. */
    void plug(std::shared_ptr<DeviceScript> device, int notices = 0)
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            present.push_back(std::move(device));
            pendingNotices += notices;
        }
        wake.signal();
    }

    // Finds the device by pointer, so pass the script that was plugged, not an equal one.
    // ReplayDevice objects already handed out keep the script alive and go on answering.
    void unplug(const std::shared_ptr<DeviceScript>& device, int notices = 0)
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            present.erase(std::remove(present.begin(), present.end(), device), present.end());
            pendingNotices += notices;
        }
        wake.signal();
    }

    /** A hot-plug notice with nothing behind it (a departure never preceded by an arrival, say). */
    void notice()
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            ++pendingNotices;
        }
        wake.signal();
    }

private:
    const bool hotplug;
    std::mutex lock;
    std::vector<std::shared_ptr<DeviceScript>> present;
    std::function<void()> callback;
    int pendingNotices = 0;
    juce::WaitableEvent wake;
};

/** The framework's log as usbtest::LogCapture collects it, and the system log beside it. */
struct LogCapture : usbtest::LogCapture
{
    LogCapture()
    {
        UacLib::UsbSystemLog::setSinkForTesting(
            [this](const juce::String& m)
            {
                const std::lock_guard<std::mutex> l(lock);
                systemLines.add(m);
            });
    }

    // The sink holds a pointer to this object, so it is removed before systemLines is destroyed.
    ~LogCapture() override { UacLib::UsbSystemLog::setSinkForTesting(nullptr); }

    bool systemContains(const juce::String& text)
    {
        const std::lock_guard<std::mutex> l(lock);
        for (auto& line : systemLines)
            if (line.contains(text))
                return true;
        return false;
    }

    juce::StringArray systemLines;
};

} // namespace libusbtest

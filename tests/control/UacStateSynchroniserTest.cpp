/*
 * Tests how changes on the device reach the host's handlers and how the reads behind this are
 * paced. UacStateSynchroniser::update reads a 4-byte state word from unit 62, selector 6, and
 * calls the handlers registered for the unit it names. Most tests queue words in the simulated
 * engine, call update by hand and compare the recorded calls. Others cover handlers that add to or
 * destroy the synchroniser, the back-off after failed reads, the polling timer that drives it, and
 * the time-out handed down to libusb.
 */
#include <gtest/gtest.h>

#include <libusb.h>

#include "ControlTestSupport.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniser.h"
#include "usb_device/platform/UsbDeviceImpl.h"

using namespace UacLib;
using controltest::Bytes;
using controltest::SimulatedInterface;
using Outcome = SimulatedRequestRecord::Outcome;

namespace
{

constexpr uint8_t stateUnit = 62;
constexpr int8_t stateSelector = 6;

struct Call
{
    int handler;
    UacUnitControlId id;

    bool operator==(const Call& o) const { return handler == o.handler && id == o.id; }
};

// GoogleTest finds this by argument-dependent lookup when it prints vectors that differ. The casts
// matter: an 8-bit integer would be streamed as a character, and unit 58 would appear as a colon.
void PrintTo(const Call& c, std::ostream* os)
{
    *os << "handler " << c.handler << " {" << int(c.id.unitId) << ", " << c.id.channel << ", "
        << int(c.id.controlSelector) << "}";
}

class StateSynchroniserTest : public ::testing::Test
{
protected:
    SimulatedInterface device;
    UacStateSynchroniser synchroniser{device.extensionUnit(stateUnit), stateSelector};
    std::vector<Call> calls;

    UacStateSynchroniser::Handler recorder(int handler)
    {
        return [this, handler](UacUnitControlId id)
        {
            calls.push_back({handler, id});
        };
    }

    int stateReads() const { return static_cast<int>(device.requestsTo(stateUnit).size()); }
};

} // namespace

TEST_F(StateSynchroniserTest, DispatchesEachWordToItsUnitsHandlersInOrder)
{
    // With no channels and no controls, registration calls nothing at once, so calls is filled by
    // dispatch alone.
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(1));
    // 0x90 has its top bit set; a unit byte treated as signed would turn negative and miss this
    // handler.
    synchroniser.addStateChangesHandler(0x90, 0, 0, recorder(2));
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(3));
    synchroniser.addStateChangesHandler(59, 0, 0, recorder(4));

    struct Case
    {
        const char* what;
        uint8_t selector;
        uint16_t channel;
        uint8_t unit;
        std::vector<Call> expected;
    };
    // A word is selector, channel low byte, channel high byte, unit: 05 02 01 3A is selector 5,
    // channel 0x0102, unit 58. Selector 0xFF means no change, so nothing runs although unit 58 has
    // handlers.
    const std::vector<Case> cases = {
        {"FF 00 00 3A: nothing changed", 0xFF, 0, 0x3A, {}},
        {"05 02 01 3A", 5, 0x0102, 0x3A, {{1, {58, 0x0102, 5}}, {3, {58, 0x0102, 5}}}},
        {"01 00 00 90", 1, 0, 0x90, {{2, {0x90, 0, 1}}}},
        {"a unit without handlers", 1, 0, 41, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        calls.clear();
        device.engine().queueStateWord(c.selector, c.channel, c.unit);
        EXPECT_EQ(synchroniser.update(), 0);
        EXPECT_EQ(calls, c.expected);
    }

    // The word goes out as GET CUR, selector 6, channel 0, 4 bytes, with the poll's short time-out.
    const auto& read = device.last();
    EXPECT_EQ(read.setupBytes(), (Bytes{0xA1, 1, 0, 6, 0, 62, 4, 0}));
    EXPECT_EQ(read.timeoutMs, UacStateSynchroniser::stateWordTimeoutMs);
}

// Registration calls the new handler at once, channel by channel and, within a channel, control by
// control. Two channels and three controls make 2 * 3 = 6 calls, with both numbers counted from 0.
TEST_F(StateSynchroniserTest, RegistrationReadsEveryChannelAndControlOnce)
{
    synchroniser.addStateChangesHandler(58, 2, 3, recorder(1));
    EXPECT_EQ(calls, (std::vector<Call>{{1, {58, 0, 0}},
                                        {1, {58, 0, 1}},
                                        {1, {58, 0, 2}},
                                        {1, {58, 1, 0}},
                                        {1, {58, 1, 1}},
                                        {1, {58, 1, 2}}}));

    calls.clear();
    // This form takes a list of control selectors instead of a count and keeps its order: 2 comes
    // before 1 on both channels.
    synchroniser.addStateChangeHandler(41, 2, {2, 1}, recorder(2));
    EXPECT_EQ(calls, (std::vector<Call>{{2, {41, 0, 2}}, {2, {41, 0, 1}}, {2, {41, 1, 2}}, {2, {41, 1, 1}}}));

    // No channel or no control: nothing read, but the handler is registered.
    calls.clear();
    synchroniser.addStateChangesHandler(59, 0, 3, recorder(3));
    synchroniser.addStateChangesHandler(59, 2, 0, recorder(4));
    EXPECT_TRUE(calls.empty());
    device.engine().queueStateWord(1, 0, 59);
    synchroniser.update();
    EXPECT_EQ(calls, (std::vector<Call>{{3, {59, 0, 1}}, {4, {59, 0, 1}}}));
}

TEST_F(StateSynchroniserTest, FailedOrShortReadDispatchesNothing)
{
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(1));
    device.engine().queueStateWord(1, 2, 58);

    // The failed read leaves the change queued on the device; the next read gets it.
    device.usb->failNextRequests(1);
    EXPECT_EQ(synchroniser.update(), 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(device.engine().getNumQueuedStateWords(), 1);

    // Bytes the device did not send name no unit.
    device.usb->shortenNextReplies(1, 3);
    // The unit is the fourth byte, so a 3-byte reply lacks it. The request itself succeeded, hence
    // 0.
    EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_TRUE(calls.empty());

    device.engine().queueStateWord(1, 2, 58);
    EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{1, {58, 2, 1}}}));
}

// Whether a host write comes back depends on the unit: 58 queues a state word for it, 54 does not.
// Handlers on 54 still hear of changes made on the hardware.
TEST_F(StateSynchroniserTest, HostSetsOnEchoingUnitsComeBackAsStateWords)
{
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(1));
    auto* inputControl = device.extensionUnit(58);
    ASSERT_EQ(inputControl->sendSetCurRequest(1, 3, 1024), 0);
    EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_EQ(calls, (std::vector<Call>{{1, {58, 3, 1}}}));

    // The monitor controller's model stores its own values: no echo.
    calls.clear();
    synchroniser.addStateChangesHandler(54, 0, 0, recorder(2));
    ASSERT_EQ(device.extensionUnit(54)->sendSetCurRequest(4, 0, true), 0);
    EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_TRUE(calls.empty());

    // A knob turned on the hardware.
    ASSERT_TRUE(device.engine().changeOnHardware(54, 18, 0, {0x00, 0xEC}));
    EXPECT_EQ(synchroniser.update(), 0);
    // Selector 18 is 0x12, the main volume. The word carries the control's address and not its
    // value, so a handler that wants the value has to read it.
    EXPECT_EQ(calls, (std::vector<Call>{{2, {54, 0, 18}}}));
}

// A handler may register more handlers while a word is being dispatched. The dispatch must keep to
// those present when the word arrived, even as the list grows.
TEST_F(StateSynchroniserTest, HandlersAddedDuringDispatchWaitForTheNextWord)
{
    // Enough registrations inside the handler to make the list reallocate under it.
    int added = 0;
    synchroniser.addStateChangesHandler(58, 0, 0,
                                        [&](UacUnitControlId id)
                                        {
                                            calls.push_back({1, id});
                                            // added keeps counting across calls, so the first word
                                            // creates handlers 100 to 163 and the second 164 to
                                            // 227.
                                            for (int i = 0; i < 64; ++i, ++added)
                                                synchroniser.addStateChangesHandler(58, 0, 0,
                                                                                    recorder(100 + added));
                                        });
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(2));

    device.engine().queueStateWord(1, 0, 58);
    synchroniser.update();
    EXPECT_EQ(calls, (std::vector<Call>{{1, {58, 0, 1}}, {2, {58, 0, 1}}}));

    calls.clear();
    device.engine().queueStateWord(2, 0, 58);
    synchroniser.update();
    // The first handler adds 64 more again; those wait for the word after.
    ASSERT_EQ(calls.size(), 2u + 64u);
    EXPECT_EQ(calls[1].handler, 2);
    EXPECT_EQ(calls[2].handler, 100);
}

// A handler may destroy the synchroniser that is calling it. update must not touch its members
// after that: the second handler is dropped and the result is still 0.
TEST_F(StateSynchroniserTest, SynchroniserDestroyedByAHandlerStopsTheDispatch)
{
    auto owned = std::make_unique<UacStateSynchroniser>(device.extensionUnit(stateUnit), stateSelector);
    int later = 0;
    owned->addStateChangesHandler(58, 0, 0, [&](UacUnitControlId) { owned.reset(); });
    owned->addStateChangesHandler(58, 0, 0, [&](UacUnitControlId) { ++later; });

    device.engine().queueStateWord(1, 0, 58);
    EXPECT_EQ(owned->update(), 0);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(later, 0);
}

// Goes through three phases: healthy, silent, answering again. An unanswered read blocks its
// caller for the whole time-out, so after repeated failures update skips ticks.
TEST_F(StateSynchroniserTest, UnansweredReadsBackOffAndRecover)
{
    synchroniser.addStateChangesHandler(58, 0, 0, recorder(1));

    // A healthy device is read on every tick.
    for (int tick = 0; tick < 100; ++tick)
        EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_EQ(stateReads(), 100);

    // The device stays on the bus but stops answering: 1000 ticks are 5 s.
    device.usb->clearTrace();
    device.usb->timeOutNextRequests(1000000);
    // A skipped tick also returns 2: these 1000 calls make at most 20 requests.
    for (int tick = 0; tick < 1000; ++tick)
        EXPECT_EQ(synchroniser.update(), 2);

    uint32_t waitedMs = 0;
    for (const auto& r : device.usb->getTrace())
    {
        EXPECT_EQ(r.outcome, Outcome::timedOut);
        waitedMs += r.timeoutMs;
    }
    EXPECT_GE(stateReads(), UacStateSynchroniser::failuresBeforeBackOff);
    EXPECT_LE(stateReads(), 20);
    EXPECT_LE(waitedMs, 1000u); // at most a fifth of the time blocked, against 10 s per tick
    EXPECT_EQ(synchroniser.getTicksToSkip() <= UacStateSynchroniser::maximumTicksSkipped, true);

    // Answering again: within a second of ticks the word is read, and every tick after.
    device.usb->timeOutNextRequests(0);
    device.engine().queueStateWord(1, 0, 58);
    int ticks = 0;
    // The bound allows maximumTicksSkipped + 1 calls: the longest wait, then the tick that reads.
    while (calls.empty() && ticks <= UacStateSynchroniser::maximumTicksSkipped)
    {
        synchroniser.update();
        ++ticks;
    }
    EXPECT_EQ(calls, (std::vector<Call>{{1, {58, 0, 1}}}));
    EXPECT_EQ(synchroniser.getConsecutiveFailures(), 0);

    device.usb->clearTrace();
    for (int tick = 0; tick < 10; ++tick)
        EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_EQ(stateReads(), 10);
}

// Each round stops one failure short of the back-off and ends with a success. If that success did
// not clear the count, failures would add up across the rounds and ticks would be skipped.
TEST_F(StateSynchroniserTest, OccasionalFailuresDoNotBackOff)
{
    for (int round = 0; round < 10; ++round)
    {
        device.usb->failNextRequests(UacStateSynchroniser::failuresBeforeBackOff - 1);
        for (int tick = 0; tick < UacStateSynchroniser::failuresBeforeBackOff; ++tick)
            synchroniser.update();
        EXPECT_EQ(synchroniser.getTicksToSkip(), 0);
    }
    EXPECT_EQ(stateReads(), 10 * UacStateSynchroniser::failuresBeforeBackOff);
}

// The timer runs the synchroniser on every tick and the clock on every other, starting with the
// first. A clock poll costs two requests, so three ticks give running totals of 1, 2, 3 state
// reads and 2, 2, 4 clock requests.
TEST(PollingWithStateWord, SynchroniserEveryTickClockPollsEveryOtherTick)
{
    SimulatedInterface device;
    UacStateSynchroniser synchroniser(device.extensionUnit(stateUnit), stateSelector);
    PollingTimer timer;
    // Ticks from the timer itself would otherwise mix with the manual ones and upset the counts.
    timer.stop(); // stepped by hand
    timer.addStateSynchroniser([&] { synchroniser.update(); });
    auto* internalClock = device.audio->getClockSourceWithId(41);
    timer.addListener(internalClock);

    timer.tick();
    EXPECT_EQ(device.requestsTo(stateUnit).size(), 1u);
    EXPECT_EQ(device.requestsTo(41).size(), 2u); // rate and validity

    timer.tick();
    EXPECT_EQ(device.requestsTo(stateUnit).size(), 2u);
    EXPECT_EQ(device.requestsTo(41).size(), 2u);

    timer.tick();
    EXPECT_EQ(device.requestsTo(stateUnit).size(), 3u);
    EXPECT_EQ(device.requestsTo(41).size(), 4u);
    timer.removeListener(internalClock);
}

namespace
{

/** A device on the real back end's seam that never answers, noting each time-out asked for. */
class SilentDevice : public LibusbDeviceBase
{
public:
    // The list belongs to the test because the device is moved into UsbDeviceImpl and cannot be
    // asked afterwards. It has to outlive the device.
    explicit SilentDevice(std::vector<unsigned int>& timeouts_) : timeouts(timeouts_) {}

    Location getLocation() const override { return {1, {2}, 3}; }
    uint16_t getVendorId() const override { return 0x1234; } // not the vendor's: no descriptors read
    uint16_t getProductId() const override { return 1; }
    juce::String getSystemProductName() const override { return "Other"; }
    int open() override
    {
        opened = true;
        return 0;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    int controlTransfer(uint8_t, uint8_t, uint16_t, uint16_t, uint8_t*, uint16_t,
                        unsigned int timeoutMs) override
    {
        // Reports the time-out at once, so the test learns how long the caller would have waited
        // without waiting itself.
        timeouts.push_back(timeoutMs);
        return LIBUSB_ERROR_TIMEOUT;
    }
    int getConfiguration(int& value) override
    {
        value = 1;
        return 0;
    }
    // For libusb, 0 means that no kernel driver holds the interface.
    int kernelDriverActive(int) override { return 0; }
    int claimInterface(int) override { return 0; }
    int releaseInterface(int) override { return 0; }

private:
    std::vector<unsigned int>& timeouts;
    bool opened = false;
};

} // namespace

TEST(RequestTimeOut, TheSystemBackEndWaitsAsLongAsTheRequestAsks)
{
    std::vector<unsigned int> timeouts;
    UsbDeviceImpl device(std::make_unique<SilentDevice>(timeouts), 0);

    // The third argument holds selector and channel, the fourth unit and interface: 0x0100 and
    // 0x2900 are selector 1, channel 0 of unit 41. The next request addresses selector 6 of unit
    // 62, the state word.
    UsbRequest ordinary(0xA1, 1, 0x0100, 0x2900, 4u);
    UsbRequest poll(0xA1, 1, 0x0600, 0x3E00, 4u);
    poll.setTimeoutMs(UacStateSynchroniser::stateWordTimeoutMs);

    EXPECT_EQ(device.sendRequest(ordinary), 2);
    EXPECT_EQ(device.sendRequest(poll), 2);
    // Two entries in order, so neither request was repeated after its time-out.
    EXPECT_EQ(timeouts, (std::vector<unsigned int>{UsbRequest::defaultTimeoutMs,
                                                   UacStateSynchroniser::stateWordTimeoutMs}));
}

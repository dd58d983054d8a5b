/*
 * Tests what clock sources and clock selectors send, what they cache and when they tell their
 * listeners. News of a change reaches an entity by two paths, a state word passed to
 * uacControlUpdated or a poll through pollingTimerCallback, and both read the value from the
 * device into the cache. The tests set a value in the simulated engine, drive one of the paths,
 * then compare listener counts, log lines and cached values.
 */
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "usb_device/UacStateSynchroniser.h"

using namespace UacLib;
using controltest::Bytes;
using controltest::le32;
using controltest::LogCapture;
using controltest::SimulatedInterface;

namespace
{

struct SourceListener : UacClockSource::Listener
{
    int rateCalls = 0;
    int validityCalls = 0;
    void sampleRateChanged(UacClockSource*) override { ++rateCalls; }
    void validityChanged(UacClockSource*) override { ++validityCalls; }
};

struct SelectorListener : UacClockSelector::Listener
{
    int calls = 0;
    void clockSourceChanged(UacClockSelector*) override { ++calls; }
};

// Members are initialised in the order of declaration, so device has to come first: both
// references are bound to entities reached through it.
class ClockEntityTest : public ::testing::Test
{
protected:
    SimulatedInterface device;
    UacClockSource& internal = *device.audio->getClockSourceWithId(41);
    UacClockSelector& selector = *device.audio->getClockSelectorAtIndex(0);
    LogCapture log;
};

} // namespace

// Both forms of correction go out as a 4-byte SET on selector 0xFF of the clock source. Nothing
// but the data tells a float from a count.
TEST_F(ClockEntityTest, ClockCorrectionGoesToTheVendorSelector)
{
    struct Case
    {
        const char* what;
        std::function<int()> call;
        Bytes data;
    };
    // As IEEE 754 bits 0.25f is 0x3E800000 and -1.5f is 0xBFC00000, sent low byte first. The count
    // -2 is 0xFFFFFFFE in two's complement.
    const std::vector<Case> cases = {
        {"float 0.25", [&] { return internal.setClockCorrection(0.25f); }, {0x00, 0x00, 0x80, 0x3E}},
        {"float -1.5", [&] { return internal.setClockCorrection(-1.5f); }, {0x00, 0x00, 0xC0, 0xBF}},
        {"count -2", [&] { return internal.setClockCorrectionCount(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        device.usb->clearTrace();
        EXPECT_EQ(c.call(), 0);
        ASSERT_EQ(device.usb->getTrace().size(), 1u);
        EXPECT_EQ(device.last().setupBytes(), (Bytes{0x21, 1, 0x00, 0xFF, 0x00, 41, 4, 0}));
        EXPECT_EQ(device.last().data, c.data);
    }

    // The rate itself is the host's to set.
    device.usb->clearTrace();
    // Answered with 7 and without a request, even though the descriptor marks the frequency
    // control as writable.
    EXPECT_EQ(internal.setSampleRate(48000), 7);
    EXPECT_TRUE(device.usb->getTrace().empty());
}

TEST_F(ClockEntityTest, StateWordPathNotifiesEveryTimePollingOnlyOnChange)
{
    SourceListener listener;
    internal.addListener(&listener);
    EXPECT_EQ(listener.rateCalls, 1); // the current state, at once
    EXPECT_EQ(listener.validityCalls, 1);

    // The id holds unit, channel and control selector; selector 1 is the sample rate and 2 the
    // validity. Two words with an unchanged value still make two calls, so the count goes from 1
    // to 3.
    internal.uacControlUpdated({41, 0, 2});
    internal.uacControlUpdated({41, 0, 2});
    EXPECT_EQ(listener.validityCalls, 3);
    EXPECT_EQ(log.count("41 INTERNAL_FIXED valid: 1"), 2);

    internal.uacControlUpdated({41, 0, 1});
    EXPECT_EQ(listener.rateCalls, 2);
    EXPECT_TRUE(log.messages.contains("41 INTERNAL_FIXED: 48000"));
    int rate = 0;
    EXPECT_EQ(internal.getSampleRate(rate), 0);
    EXPECT_EQ(rate, 48000);

    internal.uacControlUpdated({41, 0, 3}); // not a clock control
    internal.pollingTimerCallback();        // nothing changed
    EXPECT_EQ(listener.rateCalls, 2);
    EXPECT_EQ(listener.validityCalls, 3);

    device.engine().setValue(41, 1, 0, le32(96000));
    device.engine().setValue(41, 2, 0, {0});
    internal.pollingTimerCallback();
    // The first poll finds and stores both changes; this one meets the same values and stays
    // quiet, so each count has grown by one.
    internal.pollingTimerCallback();
    EXPECT_EQ(listener.rateCalls, 3);
    EXPECT_EQ(listener.validityCalls, 4);
    EXPECT_TRUE(log.messages.contains("Poll INTERNAL_FIXED SR: 96000"));
    EXPECT_TRUE(log.messages.contains("Poll INTERNAL_FIXED validity: 0"));

    // A listener added again hears the state again but is called once per change.
    internal.addListener(&listener);
    // Adding again brings one more call of each kind, yet the listener is held once: the next rate
    // word takes the count from 4 to 5, not to 6.
    EXPECT_EQ(listener.rateCalls, 4);
    EXPECT_EQ(listener.validityCalls, 5);
    internal.uacControlUpdated({41, 0, 1});
    EXPECT_EQ(listener.rateCalls, 5);
    internal.removeListener(&listener);
    internal.uacControlUpdated({41, 0, 1});
    EXPECT_EQ(listener.rateCalls, 5);
}

TEST_F(ClockEntityTest, FailedReadsKeepTheCachedValues)
{
    SourceListener sourceListener;
    SelectorListener selectorListener;
    internal.uacControlUpdated({41, 0, 1});
    internal.uacControlUpdated({41, 0, 2});
    selector.uacControlUpdated({40, 0, 1});
    internal.addListener(&sourceListener);
    selector.addListener(&selectorListener);
    // The source called its listener at once when it was added, so those counts are cleared.
    // Assignment keeps the object at its address, and the registration stands.
    sourceListener = {};

    // These differ from the cached 48000, valid and pin 1, so a read that got through would show
    // in the checks.
    device.engine().setValue(41, 1, 0, le32(44100));
    device.engine().setValue(41, 2, 0, {0});
    device.engine().setValue(40, 1, 0, {2});

    struct Case
    {
        const char* what;
        // Has to equal the number of requests the call makes. Polling a clock source reads rate
        // and validity, hence 2; with 1 the second read would succeed and report the clock
        // invalid. A failure left over would spill into the next case.
        int failures;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"rate by state word", 1,
         [&]
         {
             internal.uacControlUpdated({41, 0, 1});
         }},
        {"validity by state word", 1,
         [&]
         {
             internal.uacControlUpdated({41, 0, 2});
         }},
        {"both by polling", 2,
         [&]
         {
             internal.pollingTimerCallback();
         }},
        {"selector", 1,
         [&]
         {
             selector.pollingTimerCallback();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        device.usb->failNextRequests(c.failures);
        c.call();

        int rate = 0;
        bool valid = false;
        internal.getSampleRate(rate);
        internal.getValidity(valid);
        EXPECT_EQ(rate, 48000);
        EXPECT_TRUE(valid);
        EXPECT_EQ(selector.getSelectedPin(), 1);
        EXPECT_EQ(sourceListener.rateCalls + sourceListener.validityCalls + selectorListener.calls, 0);
    }
    internal.removeListener(&sourceListener);
}

// Unlike the clock source, the selector compares the pin with the cached one on the state word
// path too, so a repeated word is quiet.
TEST_F(ClockEntityTest, SelectorNotifiesOnlyWhenThePinChanges)
{
    SelectorListener listener;
    selector.addListener(&listener);

    UacClockSource* source = &internal;
    EXPECT_EQ(selector.getSelectedClockSource(source), 2); // before any read
    EXPECT_EQ(source, nullptr);

    device.engine().setValue(40, 1, 0, {2});
    selector.uacControlUpdated({40, 0, 1});
    selector.uacControlUpdated({40, 0, 1});
    selector.uacControlUpdated({40, 0, 2}); // another control: ignored
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(log.count("40: 2"), 1);
    EXPECT_EQ(selector.getSelectedClockSource(source), 0);
    ASSERT_NE(source, nullptr);
    // Pins count from 1 while getClockSourceID counts from 0, so pin 2 is the second input, source
    // 42.
    EXPECT_EQ(source->getId(), 42);

    // A pin beyond the selector's inputs selects nothing.
    device.engine().setValue(40, 1, 0, {9});
    // The selector has 4 inputs. Pin 9 still counts as a change and is announced, but looking up
    // its source answers 2 with a null pointer.
    selector.pollingTimerCallback();
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(selector.getSelectedClockSource(source), 2);
    EXPECT_EQ(source, nullptr);
    selector.removeListener(&listener);
}

// A RANGE reply is a 2-byte count followed by 12 bytes per subrange: minimum, maximum and
// resolution. The bytes received limit the entries handed out, whatever the count says.
TEST_F(ClockEntityTest, SupportedRatesAreBoundedByTheBytesReceived)
{
    const std::vector<UacClockSource::RateRange> all = {
        {44100, 44100, 0}, {48000, 48000, 0}, {88200, 88200, 0}, {96000, 96000, 0}};

    std::vector<UacClockSource::RateRange> rates;
    EXPECT_EQ(internal.getSupportedSampleRates(rates), 0);
    EXPECT_EQ(rates, all);
    EXPECT_EQ(device.last().setupBytes(), (Bytes{0xA1, 2, 0, 1, 0, 41, 128, 0}));

    // The device states four subranges but sends one and a half.
    device.usb->shortenNextReplies(1, 2 + 12 + 6);
    EXPECT_EQ(internal.getSupportedSampleRates(rates), 0);
    // Of the 20 bytes received, 2 are the count; the other 18 hold one whole subrange, and the 6
    // bytes left over are dropped.
    EXPECT_EQ(rates, (std::vector<UacClockSource::RateRange>{{44100, 44100, 0}}));

    device.usb->shortenNextReplies(1, 1);
    // One byte is not even a whole count. The request itself succeeded, so the result is 0 and the
    // array is emptied.
    EXPECT_EQ(internal.getSupportedSampleRates(rates), 0);
    EXPECT_TRUE(rates.empty());

    // A failure leaves the caller's array alone.
    rates = all;
    device.usb->failNextRequests(1);
    EXPECT_EQ(internal.getSupportedSampleRates(rates), 2);
    EXPECT_EQ(rates, all);
}

TEST_F(ClockEntityTest, DescriptorFields)
{
    EXPECT_EQ(internal.getClockType(), UacClockSource::internalFixed);
    EXPECT_EQ(internal.getClockTypeString(), "INTERNAL_FIXED");
    EXPECT_TRUE(internal.getControlIsPresent(UacClockSource::clockFrequency));
    EXPECT_TRUE(internal.getControlIsWritable(UacClockSource::clockFrequency));
    EXPECT_TRUE(internal.getControlIsPresent(UacClockSource::clockValidity));
    EXPECT_FALSE(internal.getControlIsWritable(UacClockSource::clockValidity));
    EXPECT_EQ(device.audio->getClockSourceWithId(45)->getClockTypeString(), "EXTERNAL");

    const char* names[] = {"EXTERNAL", "INTERNAL_FIXED", "INTERNAL_VARIABLE", "INTERNAL_PROGRAMMABLE",
                           "INVALID"};
    for (uint8_t type = 0; type < 5; ++type)
        EXPECT_EQ(UacClockSource::clockTypeToString(type), names[type]);

    // Ends after the clock id at offset 3. The attributes byte that carries the type would come
    // next; without it the type reads as 0, EXTERNAL.
    const uint8_t shortCopy[] = {4, 0x24, 10, 41};
    EXPECT_EQ(UacClockSource(nullptr, shortCopy, 4).getClockTypeString(), "EXTERNAL");

    EXPECT_EQ(selector.getNumInputPins(), 4);
    EXPECT_EQ(selector.getClockSourceID(0), 41);
    EXPECT_EQ(selector.getClockSourceID(3), 45);
    EXPECT_EQ(selector.getClockSourceID(4), 0);
    EXPECT_TRUE(selector.getControlIsPresent(UacClockSelector::clockSelector));
    EXPECT_TRUE(selector.getControlIsWritable(UacClockSelector::clockSelector));
}

TEST_F(ClockEntityTest, SelectingASourceByIdReachesTheInterfaceAndComesBackThroughTheStateWord)
{
    zeltest::ScopedSimulatedHostClock hostClock;
    UacStateSynchroniser synchroniser(device.extensionUnit(62), 6);
    // Registration calls the handler once, for channel 0 and control 1. The pin is therefore read
    // before the listener is added, and that change is not counted.
    synchroniser.addStateChangeHandler(40, 1, {1},
                                       [&](UacUnitControlId id) { selector.uacControlUpdated(id); });
    SelectorListener listener;
    selector.addListener(&listener);

    EXPECT_EQ(selector.setClockSource(uint8_t(43)), 0); // "Optical 1 ADAT", on pin 3
    EXPECT_TRUE(log.messages.contains("Selecting clock source Optical 1 ADAT"));
    EXPECT_EQ(device.engine().getValue(40, 1, 0), Bytes{3});
    // The device is on pin 3 already, but the selector does not announce it until the state word
    // arrives.
    EXPECT_EQ(listener.calls, 0);

    EXPECT_EQ(synchroniser.update(), 0);
    EXPECT_EQ(listener.calls, 1);
    UacClockSource* source = nullptr;
    EXPECT_EQ(selector.getSelectedClockSource(source), 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getId(), 43);

    // A name the device cuts short is only what it sent: "In" names no host clock source.
    device.usb->shortenNextReplies(2, 6);
    // A string descriptor is a 2-byte header followed by UTF-16 units, so 6 bytes leave (6 - 2) /
    // 2 = 2 characters.
    EXPECT_EQ(selector.setClockSource(uint8_t(41)), 2);
    EXPECT_TRUE(log.messages.contains("Selecting clock source In"));
    EXPECT_EQ(device.engine().getValue(40, 1, 0), Bytes{3});

    EXPECT_EQ(selector.setClockSource(uint8_t(99)), 2); // no such clock source
    EXPECT_EQ(selector.setClockSource(juce::String()), 2);
    EXPECT_EQ(selector.setClockSource(juce::String("Word Clock")), 2);
    selector.removeListener(&listener);
}

/*
 * Checks how the audio control units of a UsbAudioDevice turn method calls into USB control
 * requests and replies back into values. The fixture describes a feature unit (11), a mixer (20)
 * and an extension unit (0x90) and registers matching controls in the simulated engine, so a call
 * travels through the handle to the engine and ends up in the trace. Tests compare the recorded
 * setup bytes and payload, put values on the device side and read them back, or inject failures.
 * The last two tests need no device: they cover number conversion and parsing of a mixer
 * descriptor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UsbTestSupport.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

using namespace UacLib;
using usbtest::Bytes;

namespace
{

class UnitRequestTest : public ::testing::Test
{
protected:
    // The descriptors say which units exist, while the engine decides what answers, so the unit
    // numbers in both must agree. audio takes the handle of device and is therefore declared after
    // it.
    UnitRequestTest()
        : device(usbtest::deviceDescriptor(0x3E5B, 10, 0x0124),
                 {usbtest::configuration(
                     {usbtest::audioControlInterface(), usbtest::audioControlHeader(200),
                      usbtest::inputTerminal(2, 0x0201, 8), usbtest::featureUnit(11, 2, 8),
                      usbtest::mixerUnit(20, {2, 2}, 10, 20), usbtest::extensionUnit(0x90, 0, {2}, 4)})}),
          audio(device.getDevice())
    {
        // The feature unit gets nine channels, the master and eight more; the mixer and extension
        // unit get 256 to cover an 8-bit channel number. The feature volume range is -60 to +6 dB
        // in 0.5 dB steps: 0xC400 is -15360, and -15360 / 256 = -60.
        auto& engine = device.getControlEngine();
        engine.addControl(11, {1, 1, 9, {}, {}});
        engine.addControl(11, {2, 2, 9, {}, {0x01, 0x00, 0x00, 0xC4, 0x00, 0x06, 0x80, 0x00}});
        engine.addControl(11, {11, 2, 9, {}, {}});
        engine.addControl(11, {13, 1, 9, {}, {}});
        engine.addControl(20, {1, 2, 256, {}, {0x01, 0x00, 0x00, 0x80, 0x00, 0x06, 0x00, 0x01}});
        engine.addControl(0x90, {6, 4, 256, {}, {}});
        engine.addMemory(0x90, {3, 4});
        engine.addMemory(0x90, {0x8001, 2});
    }

    void SetUp() override
    {
        ASSERT_EQ(device.getDevice()->open(), 0);
        featureUnit = audio.getFeatureUnitAtIndex(0);
        mixer = audio.getMixerUnitAtIndex(0);
        extension = audio.getExtensionUnitAtIndex(0);
        ASSERT_NE(featureUnit, nullptr);
        ASSERT_NE(mixer, nullptr);
        ASSERT_NE(extension, nullptr);
        device.clearTrace();
    }

    const SimulatedRequestRecord& lastRequest() const { return device.getTrace().back(); }

    void setDeviceValue(uint8_t unit, uint8_t selector, uint8_t channel, Bytes value)
    {
        ASSERT_TRUE(device.getControlEngine().setValue(unit, selector, channel, value));
    }

    SimulatedUsbDeviceImpl device;
    UsbAudioDevice audio;
    UacFeatureUnit* featureUnit = nullptr;
    UacMixerUnit* mixer = nullptr;
    UacExtensionUnit* extension = nullptr;
};

struct WireCase
{
    const char* name;
    std::function<int(UacFeatureUnit& fu, UacMixerUnit& mu, UacExtensionUnit& xu)> send;
    // Setup packet in wire order: request type, request, then wValue, wIndex and wLength, low byte
    // first. Feature unit channel indexes count from 0 while channel 0 on the wire is the master,
    // so index 2 with selector 2 becomes wValue 0x0203, sent as 03 02.
    Bytes setup;
    Bytes data;
};

// Levels are signed 1/256 dB words: -10.5 * 256 = -2688 = 0xF580, sent as 80 F5, and 300 dB is
// held at 0x7FFF. A mixer crosspoint is input * outputs + output kept to eight bits: 13 * 10 + 3 =
// 133 = 0x85, and 30 * 10 + 0 = 300 leaves 44 = 0x2C. Unit and channel numbers from 0x80 up must
// stay unsigned, or their top bit would spill into the bits above.
const WireCase wireCases[] = {
    {"feature volume -10.5 dB on channel index 2",
     [](auto& fu, auto& mu, auto& xu) { return fu.setVolume(2, -10.5); },
     {0x21, 0x01, 0x03, 0x02, 0x00, 0x0B, 0x02, 0x00},
     {0x80, 0xF5}},
    {"feature mute on channel index 0",
     [](auto& fu, auto& mu, auto& xu) { return fu.setMute(0, true); },
     {0x21, 0x01, 0x01, 0x01, 0x00, 0x0B, 0x01, 0x00},
     {0x01}},
    {"feature input gain +10 dB",
     [](auto& fu, auto& mu, auto& xu) { return fu.setInputGain(3, 10.0); },
     {0x21, 0x01, 0x04, 0x0B, 0x00, 0x0B, 0x02, 0x00},
     {0x00, 0x0A}},
    {"feature phase inverter off",
     [](auto& fu, auto& mu, auto& xu) { return fu.setPhaseInverter(1, false); },
     {0x21, 0x01, 0x02, 0x0D, 0x00, 0x0B, 0x01, 0x00},
     {0x00}},
    {"feature volume read",
     [](auto& fu, auto& mu, auto& xu)
     {
         double v = 0;
         return fu.getVolume(0, v);
     },
     {0xA1, 0x01, 0x01, 0x02, 0x00, 0x0B, 0x02, 0x00},
     {0x00, 0x00}},
    {"feature volume range on the master channel",
     [](auto& fu, auto& mu, auto& xu)
     {
         // The feature unit asks for 128 bytes (0x80), room for several subranges, and the trace
         // keeps the eight that came back; the mixer asks for exactly eight.
         UacFeatureUnit::VolumeRange r;
         return fu.getVolumeRange(r);
     },
     {0xA1, 0x02, 0x00, 0x02, 0x00, 0x0B, 0x80, 0x00},
     {0x01, 0x00, 0x00, 0xC4, 0x00, 0x06, 0x80, 0x00}},
    {"mixer crosspoint 13 to 3 of 10 outputs",
     [](auto& fu, auto& mu, auto& xu) { return mu.setVolume(13, 3, -0.5); },
     {0x21, 0x01, 0x85, 0x01, 0x00, 0x14, 0x02, 0x00},
     {0x80, 0xFF}},
    {"mixer crosspoint wraps at 256",
     [](auto& fu, auto& mu, auto& xu) { return mu.setVolume(30, 0, -128.0); },
     {0x21, 0x01, 0x2C, 0x01, 0x00, 0x14, 0x02, 0x00},
     {0x00, 0x80}},
    {"mixer level saturates",
     [](auto& fu, auto& mu, auto& xu) { return mu.setVolume(uint8_t(1), 300.0); },
     {0x21, 0x01, 0x01, 0x01, 0x00, 0x14, 0x02, 0x00},
     {0xFF, 0x7F}},
    {"mixer range",
     [](auto& fu, auto& mu, auto& xu) { return mu.getVolumeControlRanges(); },
     {0xA1, 0x02, 0x00, 0x01, 0x00, 0x14, 0x08, 0x00},
     {0x01, 0x00, 0x00, 0x80, 0x00, 0x06, 0x00, 0x01}},
    {"unit 0x90 and channel 0x85 do not sign-extend",
     [](auto& fu, auto& mu, auto& xu) { return xu.sendSetCurRequest(6, 0x85, 1); },
     {0x21, 0x01, 0x85, 0x06, 0x00, 0x90, 0x04, 0x00},
     {0x01, 0x00, 0x00, 0x00}},
    {"float as its bits",
     [](auto& fu, auto& mu, auto& xu) { return xu.sendSetCurRequest(6, 0, 0.25f); },
     {0x21, 0x01, 0x00, 0x06, 0x00, 0x90, 0x04, 0x00},
     {0x00, 0x00, 0x80, 0x3E}},
    {"negative int",
     [](auto& fu, auto& mu, auto& xu) { return xu.sendSetCurRequest(6, 1, -2); },
     {0x21, 0x01, 0x01, 0x06, 0x00, 0x90, 0x04, 0x00},
     {0xFE, 0xFF, 0xFF, 0xFF}},
    {"byte block",
     [](auto& fu, auto& mu, auto& xu)
     {
         const uint8_t b[] = {'a', 0};
         return xu.sendSetCurRequest(6, 2, b, 2);
     },
     {0x21, 0x01, 0x02, 0x06, 0x00, 0x90, 0x02, 0x00},
     {'a', 0}},
    {"memory read",
     [](auto& fu, auto& mu, auto& xu)
     {
         // Memory requests have no selector or channel: the offset fills wValue, so 0x8001 below
         // goes out as 01 80.
         uint8_t b[4];
         return xu.sendGetMemRequest(3, b, 4);
     },
     {0xA1, 0x03, 0x03, 0x00, 0x00, 0x90, 0x04, 0x00},
     {0, 0, 0, 0}},
    {"memory write at a high offset",
     [](auto& fu, auto& mu, auto& xu)
     {
         const uint8_t b[] = {7, 8};
         return xu.sendSetMemRequest(0x8001, b, 2);
     },
     {0x21, 0x03, 0x01, 0x80, 0x00, 0x90, 0x02, 0x00},
     {7, 8}},
};

TEST_F(UnitRequestTest, RequestsOnTheWire)
{
    for (const auto& c : wireCases)
    {
        SCOPED_TRACE(c.name);
        device.clearTrace();
        EXPECT_EQ(c.send(*featureUnit, *mixer, *extension), 0);
        ASSERT_EQ(device.getTrace().size(), 1u);
        EXPECT_EQ(lastRequest().setupBytes(), c.setup);
        EXPECT_EQ(lastRequest().data, c.data);
    }
}

TEST_F(UnitRequestTest, BuiltRequestsMatchTheSentOnes)
{
    const auto get = extension->buildGetRequest(UacDescriptor::RANGE, 2, 0x81, 6);
    EXPECT_EQ(usbtest::setupOf(*get), (Bytes{0xA1, 0x02, 0x81, 0x02, 0x00, 0x90, 0x06, 0x00}));
    EXPECT_EQ(get->getData(), Bytes(6, 0));

    const auto raw = extension->buildGetRequest(UacDescriptor::MEM, uint16_t(0xFF01), 2);
    EXPECT_EQ(usbtest::setupOf(*raw), (Bytes{0xA1, 0x03, 0x01, 0xFF, 0x00, 0x90, 0x02, 0x00}));

    const uint8_t data[] = {1, 2, 3};
    const auto set = featureUnit->buildSetRequest(UacDescriptor::CUR, uint16_t(0x0203), data, 3);
    EXPECT_EQ(usbtest::setupOf(*set), (Bytes{0x21, 0x01, 0x03, 0x02, 0x00, 0x0B, 0x03, 0x00}));
    EXPECT_EQ(set->getData(), (Bytes{1, 2, 3}));

    // One subrange needs 2 + 3 * 2 = 8 bytes, so a request for 7 could not return a complete range
    // and is not built.
    EXPECT_EQ(mixer->buildGetVolumeRangeRequest(7), nullptr);
    const auto range = mixer->buildGetVolumeRangeRequest(64);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(usbtest::setupOf(*range), (Bytes{0xA1, 0x02, 0x00, 0x01, 0x00, 0x14, 0x40, 0x00}));
}

TEST_F(UnitRequestTest, DecibelReadsAreWholeDecibels)
{
    struct Case
    {
        Bytes raw;
        double expected;
    };
    const Case cases[] = {
        {{0x80, 0xFF}, 0.0},  // -0.5 dB
        {{0x00, 0xFE}, -2.0}, // -2 dB
        {{0x80, 0xF5}, -10.0}, {{0x7F, 0x01}, 1.0}, {{0x00, 0x80}, -128.0}, {{0xFF, 0x7F}, 127.0},
    };
    for (const auto& c : cases)
    {
        // Wire channel 3 is channel index 2 below. The read drops the fraction towards zero:
        // 0xFF80 is -128 / 256 = -0.5 and gives 0, not -1, and 0x017F is 383 / 256, about 1.5, and
        // gives 1. Writes keep the fraction, so -10.5 set is read back as -10.
        setDeviceValue(11, 2, 3, c.raw);
        double volume = 99.0;
        EXPECT_EQ(featureUnit->getVolume(2, volume), 0);
        EXPECT_EQ(volume, c.expected);
    }

    setDeviceValue(11, 11, 1, {0x00, 0x0A});
    double gain = 0;
    EXPECT_EQ(featureUnit->getInputGain(0, gain), 0);
    EXPECT_EQ(gain, 10.0);

    setDeviceValue(11, 1, 5, {0x02});
    bool mute = false;
    EXPECT_EQ(featureUnit->getMute(4, mute), 0);
    EXPECT_TRUE(mute);
    bool inverted = true;
    EXPECT_EQ(featureUnit->getPhaseInverter(4, inverted), 0);
    EXPECT_FALSE(inverted);
}

TEST_F(UnitRequestTest, RangesInDecibels)
{
    UacFeatureUnit::VolumeRange range;
    EXPECT_EQ(featureUnit->getVolumeRange(range), 0);
    EXPECT_DOUBLE_EQ(range.minimum, -60.0);
    EXPECT_DOUBLE_EQ(range.maximum, 6.0);
    EXPECT_DOUBLE_EQ(range.resolution, 0.5);

    device.failNextRequests(1);
    UacFeatureUnit::VolumeRange untouched{1.0, 2.0, 3.0};
    EXPECT_EQ(featureUnit->getVolumeRange(untouched), 2);
    EXPECT_EQ(untouched.minimum, 1.0);
    EXPECT_EQ(untouched.resolution, 3.0);

    // The mixer's range is read once; a failed read leaves the cache empty.
    device.clearTrace();
    device.failNextRequests(1);
    // The injected failure gives 0.0 and the next call reads again; maximum and step then come
    // from that one reply, which leaves two records in the trace, the failed read and the good
    // one.
    EXPECT_EQ(mixer->getVolumeMin(), 0.0);
    EXPECT_EQ(mixer->getVolumeMin(), -128.0);
    EXPECT_EQ(mixer->getVolumeMax(), 6.0);
    EXPECT_EQ(mixer->getVolumeResolution(), 1.0);
    EXPECT_EQ(device.getTrace().size(), 2u);
}

TEST_F(UnitRequestTest, ARangeCutBeforeItsFirstSubrangeEndsIsAFailure)
{
    // Six bytes hold the count, minimum and maximum but no step. The transfer itself succeeds, so
    // the length has to be checked before the values are used.
    device.shortenNextReplies(1, 6);
    UacFeatureUnit::VolumeRange untouched{1.0, 2.0, 3.0};
    EXPECT_EQ(featureUnit->getVolumeRange(untouched), 2);
    EXPECT_EQ(untouched.maximum, 2.0);

    device.shortenNextReplies(1, 7);
    EXPECT_EQ(mixer->getVolumeControlRanges(), 2);
    EXPECT_EQ(mixer->getVolumeMax(), 6.0); // not cached from the cut reply: read again
}

struct ReadResults
{
    int boolResult, u8Result, i16Result, intResult, doubleResult, bytesResult;
    bool boolValue;
    uint8_t u8Value;
    int16_t i16Value;
    int intValue;
    double doubleValue;
    Bytes bytes;
};

// Reads one control through six overloads, hence the six injected faults in the failure test. The
// outputs start with values other than zero or false, so that afterwards a cleared output can be
// told from an untouched one.
ReadResults readEverything(UacUnitBase& unit)
{
    ReadResults r{};
    r.boolValue = true;
    r.u8Value = 7;
    r.i16Value = 7;
    r.intValue = 7;
    r.doubleValue = 3.0;
    r.bytes = Bytes(3, 0xAA);
    r.boolResult = unit.sendGetCurRequest(6, 0, r.boolValue);
    r.u8Result = unit.sendGetCurRequest(6, 0, r.u8Value);
    r.i16Result = unit.sendGetCurRequest(6, 0, r.i16Value);
    r.intResult = unit.sendGetCurRequest(6, 0, r.intValue);
    r.doubleResult = unit.sendGetCurRequest(6, 0, r.doubleValue);
    r.bytesResult = unit.sendGetCurRequest(6, 0, r.bytes.data(), 3);
    return r;
}

TEST_F(UnitRequestTest, TypedReadsOnSuccess)
{
    // One set of bytes seen through different types: the first two are 0xFB00, or -1280, which
    // over 256 is -5 dB for the double, and the four together are 0x8012FB00 for the int.
    setDeviceValue(0x90, 6, 0, {0x00, 0xFB, 0x12, 0x80});
    const auto r = readEverything(*extension);
    EXPECT_EQ(r.boolResult, 0);
    EXPECT_FALSE(r.boolValue); // first byte 0
    EXPECT_EQ(r.u8Value, 0x00);
    EXPECT_EQ(r.i16Value, int16_t(0xFB00));
    EXPECT_EQ(r.intValue, int(0x8012FB00));
    EXPECT_EQ(r.doubleValue, -5.0);
    EXPECT_EQ(r.bytes, (Bytes{0x00, 0xFB, 0x12}));
    EXPECT_EQ(r.u8Result + r.i16Result + r.intResult + r.doubleResult + r.bytesResult, 0);
}

TEST_F(UnitRequestTest, TypedReadsOnFailureFollowTheirConventions)
{
    // Closing comes last because the device stays closed afterwards; the first two entries supply
    // exactly as many faults as readEverything() sends requests, leaving none over for the next
    // round.
    const std::function<void()> failures[] = {
        [this] { device.failNextRequests(6); },
        [this] { device.timeOutNextRequests(6); },
        [this] { device.getDevice()->close(); },
    };
    for (const auto& fail : failures)
    {
        fail();
        usbtest::LogCapture log;
        const auto r = readEverything(*extension);
        EXPECT_EQ(r.boolResult, 2);
        EXPECT_FALSE(r.boolValue);
        EXPECT_EQ(r.u8Result, 2);
        EXPECT_EQ(r.u8Value, 0);
        EXPECT_EQ(r.i16Result, 2);
        EXPECT_EQ(r.i16Value, 0);
        EXPECT_EQ(r.intResult, 2);
        EXPECT_EQ(r.intValue, 0);
        EXPECT_EQ(r.doubleResult, 2);
        // The decibel read is the exception: it leaves its output alone, while the others clear
        // theirs to zero or false.
        EXPECT_EQ(r.doubleValue, 3.0); // unchanged
        EXPECT_EQ(r.bytesResult, 2);
        EXPECT_EQ(r.bytes, Bytes(3, 0));
        EXPECT_EQ(log.messages.size(), 6);
    }
}

TEST_F(UnitRequestTest, FailuresAreLoggedWithTheirCause)
{
    usbtest::LogCapture log;

    device.failNextRequests(1);
    EXPECT_EQ(featureUnit->setMute(0, true), 2);
    EXPECT_EQ(log.messages, juce::StringArray("sendRequest Failed, error code: 2\n"));

    EXPECT_EQ(extension->sendRequest(nullptr), 2);
    EXPECT_EQ(log.messages[1], "sendRequest Failed: Cannot build request");

    device.getDevice()->close();
    device.clearTrace();
    EXPECT_EQ(featureUnit->setVolume(0, -3.0), 2);
    EXPECT_EQ(log.messages[2], "sendRequest Failed: Device not open");
    EXPECT_TRUE(device.getTrace().empty()); // never reached the device

    int16_t level = 5;
    double decibels = 4.0;
    EXPECT_EQ(featureUnit->sendGetCurRequest(2, 1, level), 2);
    EXPECT_EQ(featureUnit->getVolume(0, decibels), 2);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(decibels, 4.0);

    // A stalled request comes back as 2.
    ASSERT_EQ(device.getDevice()->open(), 0);
    EXPECT_EQ(extension->sendSetCurRequest(7, 0, true), 2);
    EXPECT_EQ(device.getTrace().back().outcome, SimulatedRequestRecord::Outcome::stalled);
}

TEST_F(UnitRequestTest, AShortReplyLeavesTheRestZero)
{
    setDeviceValue(0x90, 6, 0, {0x34, 0x12, 0x78, 0x56});
    // One byte of four arrives, so 0x56781234 is read as 0x34. Unlike the range reads, a cut reply
    // counts as success here.
    device.shortenNextReplies(1, 1);
    int value = 0;
    EXPECT_EQ(extension->sendGetCurRequest(6, 0, value), 0);
    EXPECT_EQ(value, 0x34);
}

TEST(UacConversions, FloatBitsAndDecibelWords)
{
    EXPECT_EQ(FloatToUint(0.25f), 0x3E800000u);
    EXPECT_EQ(FloatToUint(-1.0f), 0xBF800000u);
    EXPECT_EQ(UintToFloat(0x3E800000u), 0.25f);
    EXPECT_TRUE(std::isnan(UintToFloat(0x7FC00000u)));
    EXPECT_EQ(FloatToUint(UintToFloat(0x7FC00001u)), 0x7FC00001u);

    struct Case
    {
        double decibels;
        int16_t word;
    };
    // The product with 256 is cut towards zero and held within 16 bits: 127.99 * 256 = 32765.44
    // gives 32765, 0.0039 * 256 is just under 1 and gives 0, and 128 * 256 = 32768 is one too many
    // and gives 32767. NaN needs a case of its own, as converting it to an integer is undefined.
    const Case cases[] = {
        {-10.5, int16_t(0xF580)}, {-0.5, -128},     {0.0039, 0},      {-0.0039, 0},   {127.99, 32765},
        {128.0, 32767},           {-128.0, -32768}, {-500.0, -32768}, {1.0e9, 32767}, {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UacUnitBase::decibelsToDeviceValue(c.decibels), c.word) << c.decibels;
}

TEST(UacMixerUnitDescriptor, ControlBitsAndChannelNumbers)
{
    // Two sources, 3 outputs, a 2-byte bitmap 0b10100000 0b00000001 and bmControls 0x03.
    const Bytes full{17, 0x24, 4, 20, 2, 1, 2, 3, 0x03, 0, 0, 0, 0, 0xA0, 0x01, 0x03, 0};
    // The bitmap length follows from the descriptor: 17 bytes less 13 fixed ones and two source
    // ids leave 2.
    const UacMixerUnit mixer(nullptr, full.data(), static_cast<uint32_t>(full.size()));

    EXPECT_EQ(mixer.getNumSources(), 2);
    EXPECT_EQ(mixer.getSourceIdAtIndex(1), 2);
    EXPECT_EQ(mixer.getNumOutputChannels(), 3u);
    EXPECT_EQ(mixer.getChannelConfig(), 3u);
    EXPECT_EQ(mixer.getBMMixerControlLength(), 2u);
    // Controls count from the top bit of the first byte: 0xA0 sets 0 and 2, and the lowest bit of
    // 0x01 is control 15.
    EXPECT_TRUE(mixer.getMixerControlIsWritable(0));
    EXPECT_FALSE(mixer.getMixerControlIsWritable(1));
    EXPECT_TRUE(mixer.getMixerControlIsWritable(2));
    EXPECT_TRUE(mixer.getMixerControlIsWritable(15));
    EXPECT_FALSE(mixer.getMixerControlIsWritable(16)); // past the bitmap
    EXPECT_TRUE(mixer.getMixerControlIsWritable(1, 2));
    EXPECT_TRUE(mixer.getControlIsPresent(UacMixerUnit::cluster));
    EXPECT_TRUE(mixer.getControlIsWritable(UacMixerUnit::cluster));
    EXPECT_FALSE(mixer.getControlIsPresent(UacMixerUnit::underflow));
    EXPECT_EQ(mixer.calculateMixerControlNumber(5, 2), 17);
    // Input channels are counted through the source units, which takes a device to look them up.
    EXPECT_EQ(mixer.getNumInputChannels(), 0u); // no owning device

    // The same bytes with a claimed length of 5, ending before the source ids. The fields behind
    // that point must read as 0 although the array holds them.
    const UacMixerUnit tiny(nullptr, full.data(), 5);
    EXPECT_EQ(tiny.getBMMixerControlLength(), 0u);
    EXPECT_FALSE(tiny.getMixerControlIsWritable(0));
    EXPECT_EQ(tiny.getNumOutputChannels(), 0u);
}

} // namespace

/*
 * Checks a simulated USB audio device: its descriptors and strings, the control engine that
 * answers class requests, the request trace, injected faults and opening. Requests are sent
 * through the UsbDevice handle, answered or stalled by the engine behind it, and recorded in a
 * trace that the tests then inspect. The fixture opens the device and empties the trace first, so
 * recorded indexes count from the test's own first request. Result 0 means success and 2 a failed
 * request; the trace outcome tells a stall, a failure and a timeout apart.
 */
#include <gtest/gtest.h>

#include "UsbTestSupport.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/platform/SimulatedUsbBus.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

using namespace UacLib;
using usbtest::Bytes;
using Outcome = SimulatedRequestRecord::Outcome;

namespace
{

struct IdentityCase
{
    SimulatedProduct product;
    uint16_t productId;
    const char* name;
    const char* release;
};

const IdentityCase identityCases[] = {
    {SimulatedProduct::zel16, 10, "ZEL 16", "1.3.0"},
    {SimulatedProduct::zel16WithoutOpticalClocks, 10, "ZEL 16", "1.3.0"},
    {SimulatedProduct::zel4, 6, "ZEL 4", "1.5.0"},
    {SimulatedProduct::zel8, 7, "ZEL 8", "1.5.0"},
};

TEST(SimulatedUsbDevice, IdentityDescriptorsAndStrings)
{
    for (const auto& c : identityCases)
    {
        SCOPED_TRACE(c.name);
        auto device = SimulatedUsbDeviceImpl::create(c.product);
        auto* handle = device->getDevice();

        EXPECT_EQ(handle->getVid(), quorvelVendorId);
        EXPECT_EQ(handle->getPid(), c.productId);
        EXPECT_EQ(handle->getProductName(), c.name);
        EXPECT_EQ(handle->getDeviceReleaseNumberString(), c.release);
        EXPECT_TRUE(handle->getSerialNumber().isEmpty());
        // Status 1 means closed: the identity above and the strings below are readable without
        // open().
        EXPECT_EQ(handle->getStatus(), 1);
        EXPECT_EQ(handle->getPimpl(), device.get());

        auto* descriptor = handle->getUsbDeviceDescriptor();
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(descriptor->getNumConfigurations(), 2);
        EXPECT_EQ(handle->getNumConfigurationDescriptors(), 2);
        EXPECT_EQ(handle->getConfigurationDescriptorAtIndex(2), nullptr);
        EXPECT_EQ(handle->getConfigurationDescriptorAtIndex(-1), nullptr);

        // Configuration 0: the audio function, grouped by the association, and the update interface.
        const auto config0 = handle->getConfigurationDescriptorAtIndex(0);
        ASSERT_NE(config0, nullptr);
        EXPECT_EQ(config0->getConfigurationValue(), 1);
        EXPECT_EQ(config0->getLength(), uint32_t(config0->getData()[2] | (config0->getData()[3] << 8)));
        const auto association = config0->getInterfaceAssociationDescriptor();
        ASSERT_NE(association, nullptr);
        EXPECT_EQ(association->getFunctionClass(), 1);
        EXPECT_EQ(association->getInterfaceCount(), 3);

        juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
        config0->getInterfaceDescriptors(interfaces);
        ASSERT_EQ(interfaces.size(), 6); // control, two streaming with two settings each, update
        // Alternate settings are separate descriptors but one interface: 1 + 2 * 2 + 1 gives six
        // descriptors, 1 + 2 + 1 gives four interfaces.
        EXPECT_EQ(config0->getNumInterfaces(), 4);
        EXPECT_EQ(interfaces.getLast()->getInterfaceClass(), 0xFE);
        EXPECT_EQ(interfaces.getLast()->getInterfaceSubclass(), 1);
        EXPECT_EQ(interfaces.getLast()->getInterfaceNumber(), 3);
        EXPECT_TRUE(UsbAudioDevice::isUsbAudioDevice(handle));

        const auto config1 = handle->getConfigurationDescriptorAtIndex(1);
        ASSERT_NE(config1, nullptr);
        EXPECT_EQ(config1->getConfigurationValue(), 2);
        EXPECT_FALSE(UsbAudioDevice::isUsbAudioDevice(config1.get()));

        const auto current = handle->getCurrentConfigurationDescriptor();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->getConfigurationValue(), 1);

        // Offsets 15 and 14 of a device descriptor are iProduct and iManufacturer, the indexes
        // into the string table.
        EXPECT_EQ(handle->getStringDescriptorString(0, descriptor->getData()[15]), c.name);
        EXPECT_EQ(handle->getStringDescriptorString(0, descriptor->getData()[14]), "Quorvel");
        EXPECT_TRUE(handle->getStringDescriptorString(0, 0).isEmpty());
        EXPECT_TRUE(handle->getStringDescriptorString(0, 200).isEmpty());
    }
}

class SimulatedEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = SimulatedUsbDeviceImpl::create(SimulatedProduct::zel16);
        handle = device->getDevice();
        ASSERT_EQ(handle->open(), 0);
        device->clearTrace();
    }

    // Sends one control request and keeps its buffer and transferred length for the test to check.
    // For reads just the size of data matters, as it becomes wLength; last then has the requested
    // size even when fewer bytes arrived, so lastLength is needed to see a short reply.
    int send(uint8_t type, uint8_t request, uint16_t value, uint16_t index, Bytes data, bool in)
    {
        UsbRequest r =
            in ? UsbRequest(type, request, value, index, static_cast<uint32_t>(data.size()))
               : UsbRequest(type, request, value, index, data.data(), static_cast<uint32_t>(data.size()));
        const auto result = handle->sendRequest(r);
        last = r.getData();
        lastLength = r.getLenDone();
        return result;
    }

    // Class read addressed to an interface (0xA1). The selector goes in the high byte of wValue
    // and the channel in the low byte; the unit goes in the high byte of wIndex, leaving interface
    // 0 in the low byte. get(1, 58, 1, 3, 4) sends wValue 0x0103 and wIndex 0x3A00. Request 1
    // reads the current value, 2 the range and 3 memory, where selector and channel together form
    // the offset.
    int get(uint8_t request, uint8_t unit, uint8_t selector, uint8_t channel, uint32_t length)
    {
        return send(0xA1, request, uint16_t(selector << 8 | channel), uint16_t(unit << 8), Bytes(length, 0),
                    true);
    }

    int set(uint8_t request, uint8_t unit, uint8_t selector, uint8_t channel, Bytes data)
    {
        return send(0x21, request, uint16_t(selector << 8 | channel), uint16_t(unit << 8), std::move(data),
                    false);
    }

    std::unique_ptr<SimulatedUsbDeviceImpl> device;
    UsbDevice* handle = nullptr;
    Bytes last;
    uint32_t lastLength = 0;
};

TEST_F(SimulatedEngineTest, StoresWritesAndAnswersThem)
{
    EXPECT_EQ(get(1, 58, 1, 3, 4), 0); // preamp gain starts at 0
    EXPECT_EQ(last, Bytes(4, 0));

    EXPECT_EQ(set(1, 58, 1, 3, {0x80, 0x0C, 0, 0}), 0);
    EXPECT_EQ(get(1, 58, 1, 3, 4), 0);
    EXPECT_EQ(last, (Bytes{0x80, 0x0C, 0, 0}));
    EXPECT_EQ(get(1, 58, 1, 2, 4), 0); // other channels keep theirs
    EXPECT_EQ(last, Bytes(4, 0));
    EXPECT_EQ(device->getControlEngine().getIntValue(58, 1, 3), 3200);

    // A name is as long as it is written.
    EXPECT_EQ(set(1, 58, 6, 0, {'V', 'o', 'x', 0}), 0);
    // Sixteen bytes are asked for, but the reply stops after the four that were written,
    // terminator included.
    EXPECT_EQ(get(1, 58, 6, 0, 16), 0);
    EXPECT_EQ(lastLength, 4u);

    // A narrow write into a wider control is zero-extended.
    EXPECT_EQ(set(1, 54, 16, 0, {0x02, 0x00}), 0);
    EXPECT_EQ(get(1, 54, 16, 0, 4), 0);
    EXPECT_EQ(last, (Bytes{0x02, 0, 0, 0}));
}

TEST_F(SimulatedEngineTest, StallsOnWhatItDoesNotHave)
{
    struct Case
    {
        const char* name;
        uint8_t request, unit, selector, channel;
    };
    // Channel 8 is refused on a unit that takes channel 3 above. The memory row asks for offset
    // 0x0900.
    const Case cases[] = {
        {"unknown unit", 1, 99, 1, 0},
        {"unknown selector", 1, 58, 9, 0},
        {"channel beyond the unit", 1, 58, 1, 8},
        {"range without one", 2, 58, 1, 0},
        {"unknown memory offset", 3, 20, 0x09, 0},
        {"request code 4", 4, 58, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get(c.request, c.unit, c.selector, c.channel, 4), 2);
        EXPECT_EQ(device->getTrace().back().outcome, Outcome::stalled);
        EXPECT_EQ(device->getTrace().back().result, 2);
    }

    // Addressed to an interface other than audio control.
    EXPECT_EQ(send(0xA1, 1, 0x0100, 0x3A01, Bytes(4, 0), true), 2);
    // Vendor requests are not served here.
    EXPECT_EQ(send(0x40, 0xF2, 0, 0, {}, false), 2);
}

TEST_F(SimulatedEngineTest, RangesMemoryClocksAndTheStateWord)
{
    EXPECT_EQ(get(2, 10, 2, 0, 128), 0); // feature-unit volume: -128..0 dB in 0.5 dB steps
    // A two-byte subrange count, then minimum, maximum and step as signed 1/256 dB words: 0x8000
    // is -128 dB, 0 is 0 dB and 0x0080 is 0.5 dB. The buffer holds 128 bytes, so the first eight
    // are compared and the length is checked separately.
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 8), (Bytes{1, 0, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00}));
    EXPECT_EQ(lastLength, 8u);

    EXPECT_EQ(get(2, 20, 1, 0, 8), 0); // mixer: -128..+6 dB
    EXPECT_EQ(last, (Bytes{1, 0, 0x00, 0x80, 0x00, 0x06, 0x80, 0x00}));

    EXPECT_EQ(get(1, 41, 1, 0, 4), 0);
    EXPECT_EQ(last, (Bytes{0x80, 0xBB, 0, 0})); // 48000 Hz
    EXPECT_EQ(get(1, 41, 2, 0, 1), 0);
    EXPECT_EQ(last, Bytes{1}); // the internal clock is valid
    EXPECT_EQ(get(1, 45, 2, 0, 1), 0);
    EXPECT_EQ(last, Bytes{0}); // nothing on optical 2
    EXPECT_EQ(get(2, 41, 1, 0, 128), 0);
    // Clock rates use 32-bit fields, so a subrange takes 3 * 4 = 12 bytes; a two-byte count and
    // four subranges make 50 of the 128 bytes asked for.
    EXPECT_EQ(lastLength, 2u + 4 * 12);
    EXPECT_EQ(get(1, 40, 1, 0, 1), 0);
    EXPECT_EQ(last, Bytes{1});

    // Mixer meters: input levels (2 bytes per input), output levels, clip flags.
    EXPECT_EQ(get(3, 20, 0, 0, 68), 0);
    EXPECT_EQ(lastLength, 68u);
    EXPECT_EQ(get(3, 20, 0, 1, 20), 0); // wValue 1 is the output block
    EXPECT_EQ(lastLength, 20u);
    ASSERT_TRUE(device->getControlEngine().setMemory(20, 2, {0, 1}));
    EXPECT_EQ(get(3, 20, 0, 2, 34), 0);
    EXPECT_EQ(last[1], 1);

    // Nothing changed: 0xFF in the first byte. A knob turned on the hardware is reported once.
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    EXPECT_EQ(last, (Bytes{0xFF, 0, 0, 0}));
    ASSERT_TRUE(device->getControlEngine().changeOnHardware(58, 1, 2, {0x00, 0x06, 0, 0}));
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    // Byte 1 is the channel and byte 3 the unit that changed. The word does not carry the new
    // value, so the host has to read the control afterwards; fetching the word removes it from the
    // queue.
    EXPECT_EQ(last, (Bytes{1, 0x02, 0x00, 58}));
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    EXPECT_EQ(last[0], 0xFF);
    EXPECT_FALSE(device->getControlEngine().changeOnHardware(58, 1, 200, {1}));
}

TEST_F(SimulatedEngineTest, TraceRecordsEveryRequest)
{
    set(1, 0x3A, 1, 1, {0x00, 0xEC, 0xFF, 0xFF});
    get(1, 0x3A, 1, 1, 4);
    get(1, 0x99, 0, 1, 4);

    const auto& trace = device->getTrace();
    ASSERT_EQ(trace.size(), 3u);
    // The eight setup bytes are in wire order with 16-bit fields low byte first: wValue 0x0101 is
    // 01 01, wIndex 0x3A00 is 00 3A and wLength 4 is 04 00.
    EXPECT_EQ(trace[0].setupBytes(), (Bytes{0x21, 1, 1, 1, 0, 0x3A, 4, 0}));
    EXPECT_EQ(trace[0].data, (Bytes{0x00, 0xEC, 0xFF, 0xFF}));
    EXPECT_EQ(trace[0].outcome, Outcome::answered);
    EXPECT_EQ(trace[1].setupBytes(), (Bytes{0xA1, 1, 1, 1, 0, 0x3A, 4, 0}));
    EXPECT_EQ(trace[1].data, (Bytes{0x00, 0xEC, 0xFF, 0xFF}));
    EXPECT_EQ(trace[2].wIndex, 0x9900);
    EXPECT_TRUE(trace[2].data.empty());
    EXPECT_EQ(trace[2].result, 2);

    // Lowering the capacity drops the oldest records at once: the write goes, and the first read
    // becomes the front.
    device->setTraceCapacity(2);
    EXPECT_EQ(device->getTrace().size(), 2u);
    EXPECT_EQ(device->getTrace().front().bmRequestType, 0xA1);
}

TEST_F(SimulatedEngineTest, ABurstLeavesOneStateWordPerControl)
{
    auto& engine = device->getControlEngine();
    // The preamp unit confirms host writes through the state word; the last value is what counts.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(set(1, 58, 1, 3, {uint8_t(i), 0x0C, 0, 0}), 0);
    // A thousand changes of one control leave one queued word, so a host that polls slowly does
    // not make the queue grow with the number of changes.
    EXPECT_EQ(engine.getNumQueuedStateWords(), 1);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(engine.changeOnHardware(58, 1, 2, {uint8_t(i), 0x06, 0, 0}));
    EXPECT_EQ(engine.getNumQueuedStateWords(), 2);

    // In the order the controls first changed, then nothing.
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    EXPECT_EQ(last, (Bytes{1, 3, 0, 58}));
    EXPECT_EQ(get(1, 58, 1, 3, 4), 0);
    // The last i is 999, and 999 - 3 * 256 = 231 = 0xE7. Reading the value leaves the other queued
    // word in place.
    EXPECT_EQ(last, (Bytes{0xE7, 0x0C, 0, 0}));
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    EXPECT_EQ(last, (Bytes{1, 2, 0, 58}));
    EXPECT_EQ(get(1, 62, 6, 0, 4), 0);
    EXPECT_EQ(last[0], 0xFF);

    // A word handed out may be queued again.
    ASSERT_TRUE(engine.changeOnHardware(58, 1, 3, {1, 0, 0, 0}));
    EXPECT_EQ(engine.getNumQueuedStateWords(), 1);
}

TEST(SimulatedUsbDevice, TheDemoBusKeepsASmallTraceHoweverLongItIsPolled)
{
    // As the application runs with the simulated device: no test asks for the whole trace.
    const auto testCapacity = SimulatedUsbDeviceImpl::getDefaultTraceCapacity();
    SimulatedUsbDeviceImpl::setDefaultTraceCapacity(SimulatedUsbDeviceImpl::applicationTraceCapacity);
    auto bus = SimulatedUsbBus::createFromDescription("zel16");
    SimulatedUsbDeviceImpl::setDefaultTraceCapacity(testCapacity);
    ASSERT_EQ(bus->getNumAttached(), 1);
    auto* device = bus->getAttached(0);
    auto* handle = device->getDevice();
    ASSERT_EQ(handle->open(), 0);

    for (int i = 0; i < 100000; ++i)
    {
        UsbRequest stateWord(0xA1, 1, 0x0600, 0x3E00, 4u);
        ASSERT_EQ(handle->sendRequest(stateWord), 0);
    }
    EXPECT_EQ(device->getTrace().size(), SimulatedUsbDeviceImpl::applicationTraceCapacity);
    EXPECT_EQ(device->getTrace().back().setupBytes(), (Bytes{0xA1, 1, 0, 6, 0, 0x3E, 4, 0}));

    // A test that needs the whole story asks for it.
    device->setTraceCapacity(200000);
    for (int i = 0; i < 5000; ++i)
    {
        UsbRequest stateWord(0xA1, 1, 0x0600, 0x3E00, 4u);
        handle->sendRequest(stateWord);
    }
    EXPECT_EQ(device->getTrace().size(), SimulatedUsbDeviceImpl::applicationTraceCapacity + 5000);
    handle->close();
}

TEST_F(SimulatedEngineTest, InjectedFaults)
{
    device->failNextRequests(2);
    device->timeOutNextRequests(1);
    // The two failures are used up before the timeout, one per request. The caller sees 2 for both
    // kinds, so the trace outcome is what distinguishes them.
    EXPECT_EQ(get(1, 41, 1, 0, 4), 2);
    EXPECT_EQ(get(1, 41, 1, 0, 4), 2);
    EXPECT_EQ(get(1, 41, 1, 0, 4), 2);
    EXPECT_EQ(get(1, 41, 1, 0, 4), 0);
    const auto& trace = device->getTrace();
    EXPECT_EQ(trace[0].outcome, Outcome::failed);
    EXPECT_EQ(trace[1].outcome, Outcome::failed);
    EXPECT_EQ(trace[2].outcome, Outcome::timedOut);
    EXPECT_EQ(trace[3].outcome, Outcome::answered);

    // Cuts one reply to one byte. The request still succeeds: 48000 is 80 BB 00 00, so just 0x80
    // arrives and the rest of the buffer stays zero.
    device->shortenNextReplies(1, 1);
    EXPECT_EQ(get(1, 41, 1, 0, 4), 0);
    EXPECT_EQ(lastLength, 1u);
    EXPECT_EQ(last, (Bytes{0x80, 0, 0, 0}));
    EXPECT_EQ(get(1, 41, 1, 0, 4), 0);
    EXPECT_EQ(lastLength, 4u);
}

TEST(SimulatedUsbDevice, OpenAndClose)
{
    auto device = SimulatedUsbDeviceImpl::create(SimulatedProduct::zel8);
    auto* handle = device->getDevice();

    device->setHeldExclusivelyByOtherClient(true);
    // 1 means that another client holds the device, while a failed open gives 2; neither moves the
    // status from 1 (closed) to 0 (open).
    EXPECT_EQ(handle->open(), 1);
    EXPECT_EQ(handle->getStatus(), 1);
    device->setHeldExclusivelyByOtherClient(false);

    device->failNextOpens(2);
    EXPECT_EQ(handle->open(), 2);
    EXPECT_EQ(handle->open(), 2);
    EXPECT_EQ(handle->getStatus(), 1);
    EXPECT_EQ(handle->open(), 0);
    EXPECT_EQ(handle->getStatus(), 0);
    EXPECT_EQ(handle->close(), 0);
    EXPECT_EQ(handle->getStatus(), 1);
}

TEST(SimulatedUsbDevice, RawDescriptorsWithoutAStringTable)
{
    SimulatedUsbDeviceImpl device(usbtest::deviceDescriptor(0x1234, 0x5678, 0x0123), {});
    EXPECT_EQ(device.getVid(), 0x1234);
    EXPECT_EQ(device.getProductName(), "Unknown Device");
    EXPECT_EQ(device.getDeviceReleaseNumber(), 0x0123);
    // The release number is binary-coded decimal: 0x0123 has major 01, minor 2 and patch 3.
    EXPECT_EQ(device.getDeviceReleaseNumberString(), "1.2.3");
    EXPECT_EQ(device.getCurrentConfigurationDescriptor(), nullptr);

    SimulatedUsbDeviceImpl bare({}, {});
    EXPECT_EQ(bare.getDeviceDescriptor(), nullptr);
    EXPECT_EQ(bare.getDeviceReleaseNumber(), 0);
    EXPECT_TRUE(bare.getDeviceReleaseNumberString().isEmpty());

    // Twelve bytes end right after the product id, before the release number at offset 12. The
    // string is then 0.0.0, unlike the empty string given when there is no descriptor at all.
    SimulatedUsbDeviceImpl shortDescriptor(Bytes{12, 1, 0, 2, 0, 0, 0, 64, 1, 0, 2, 0}, {});
    EXPECT_EQ(shortDescriptor.getDeviceReleaseNumberString(), "0.0.0");
}

TEST(SimulatedUsbDevice, StringReadFailuresAreLogged)
{
    auto device = SimulatedUsbDeviceImpl::create(SimulatedProduct::zel4);
    usbtest::LogCapture log;

    // Reading a string takes two requests, first the language list and then the text, so the
    // injected failure hits the language request.
    device->failNextRequests(1);
    EXPECT_TRUE(device->getStringDescriptorString(0, 2).isEmpty());
    EXPECT_TRUE(log.contains("Failed to get langId"));

    // Two bytes are just the descriptor header, with no language id behind it.
    device->shortenNextReplies(1, 2);
    EXPECT_TRUE(device->getStringDescriptorString(0, 2).isEmpty());
    EXPECT_TRUE(log.contains("Could not get langId - lenDone: 2"));

    // Here the language read succeeds and the second request fails, as index 250 has no string.
    EXPECT_TRUE(device->getStringDescriptorString(0, 250).isEmpty());
    EXPECT_TRUE(log.contains("Failed to get string descriptor"));

    EXPECT_EQ(device->getStringDescriptorString(0, 2), "ZEL 4");
}

} // namespace

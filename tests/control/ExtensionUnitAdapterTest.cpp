/*
 * Checks, against a simulated interface, how the extension unit adapters turn calls into control
 * requests. The table wireCases pairs a call with the setup bytes and data expected on the bus;
 * WireTable runs the rows on a fresh device each and compares the trace. The wrappers reading and
 * writing give calls of differing value types one signature, so a single loop serves them all. Two
 * further tests cover what a failed read leaves in the caller's variable and which adapters the
 * registry lists, in which order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ControlTestSupport.h"
#include "usb_device/UacXUQuorvelBlendMixer.h"
#include "usb_device/UacXUQuorvelInputControl.h"
#include "usb_device/UacXUQuorvelMonitorController.h"
#include "usb_device/UacXUQuorvelMonoMixController.h"
#include "usb_device/UacXUQuorvelOutputControl.h"
#include "usb_device/UacXUQuorvelRoutingMatrix.h"
#include "usb_device/UacXUQuorvelSystemControl.h"

using namespace UacLib;
using controltest::Bytes;
using controltest::SimulatedInterface;

namespace
{

// Member adapters as the models keep them, made when first used rather than at
// load time, so that the library's own load-time adapters lead the registry.
struct Adapters
{
    UacXUQuorvelMonitorController monitor;
    UacXUQuorvelRoutingMatrix routing;
    UacXUQuorvelInputControl input;
    UacXUQuorvelBlendMixer blend;
    UacXUQuorvelOutputControl output;
    UacXUQuorvelSystemControl systemControl;
};

Adapters& adapters()
{
    // A function-local static is constructed at the first call. The table is built at load time,
    // but its lambdas get here only when a test runs; a namespace-scope object would register
    // during static initialisation and could shift the indices that RegistryListsLiveAdaptersOnly
    // expects.
    static Adapters instance;
    return instance;
}

using Call = std::function<int(UacExtensionUnit*, double&)>;

// Lets one column hold bool, uint8_t, int and double results: true becomes 1 and 0xFF becomes 255.
// A double holds a 32-bit int exactly, so comparing for equality works.
template <typename Value> double asDouble(Value v)
{
    return static_cast<double>(v);
}

/** A read through an adapter into a value that starts as `initial`, widened to double for the table. */
template <typename Value, typename Read> Call reading(Read read, Value initial = {})
{
    return [read, initial](UacExtensionUnit* u, double& observed)
    {
        Value value = initial;
        const auto result = read(u, value);
        // Written even when the read failed: FailedReadsFollowTheirResultConvention needs to see
        // what the adapter left in the variable.
        observed = asDouble(value);
        return result;
    };
}

// Gives a SET the same signature as a read. The double is left untouched, which is why WireTable
// compares observed for reads alone.
Call writing(std::function<int(UacExtensionUnit*)> write)
{
    return [write](UacExtensionUnit* u, double&)
    {
        return write(u);
    };
}

// Marks rows whose return value is not checked, such as requests that stall. For a GET it also
// drops the comparison of value and data; for a SET the bytes sent are still compared.
constexpr int anyResult = -1;

// One call and the request it must put on the bus. setup is in wire order: request type, request,
// channel, selector, interface, unit, then the length, low byte first. For setRouteSource(u, 9, 2)
// that is 0x21, 1, 9, 6, 0, 0x33, 1, 0: channel 9, selector 6, unit 51, one byte. The unit appears
// twice, in unit and in setup[5], and the two must agree.
struct WireCase
{
    const char* what;
    SimulatedProduct product;
    uint8_t unit;
    Call call;
    Bytes setup;
    /** Bytes sent (SET), or answered by the device (GET; stored there first). */
    Bytes data;
    // What a read must deliver after widening, which can differ from the raw data. The bytes 0x80,
    // 0xF9 are the little-endian word 0xF980, or -1664; divided by 256 that is -6.5 dB, and
    // getMonoAtten delivers -6, cut towards zero.
    double value = 0.0;
    int result = 0;
};

const auto zel16 = SimulatedProduct::zel16;
const auto zel4 = SimulatedProduct::zel4;
const UacExtensionUnit* none = nullptr;

// clang-format off
const std::vector<WireCase> wireCases = {
    // Monitor controller, unit 54 (0x36).
    {"setMono", zel16, 54, writing([](auto u) { return adapters().monitor.setMono(u, true); }), {0x21, 1, 0, 0, 0, 0x36, 1, 0}, {1}},
    {"getMono", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getMono(u, v); }), {0xA1, 1, 0, 0, 0, 0x36, 1, 0}, {1}, 1},
    {"setMonoMode", zel16, 54, writing([](auto u) { return adapters().monitor.setMonoMode(u, 2); }), {0x21, 1, 0, 1, 0, 0x36, 1, 0}, {2}},
    {"getMonoMode", zel16, 54, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().monitor.getMonoMode(u, v); }), {0xA1, 1, 0, 1, 0, 0x36, 1, 0}, {3}, 3},
    {"setMonoAtten", zel16, 54, writing([](auto u) { return adapters().monitor.setMonoAtten(u, -6.5); }), {0x21, 1, 0, 2, 0, 0x36, 2, 0}, {0x80, 0xF9}},
    {"getMonoAtten reads whole decibels", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getMonoAtten(u, v); }), {0xA1, 1, 0, 2, 0, 0x36, 2, 0}, {0x80, 0xF9}, -6},
    {"setPolarity", zel16, 54, writing([](auto u) { return adapters().monitor.setPolarity(u, true); }), {0x21, 1, 0, 3, 0, 0x36, 1, 0}, {1}},
    {"getPolarity", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getPolarity(u, v); }), {0xA1, 1, 0, 3, 0, 0x36, 1, 0}, {0}, 0},
    {"setCut", zel16, 54, writing([](auto u) { return adapters().monitor.setCut(u, false); }), {0x21, 1, 0, 4, 0, 0x36, 1, 0}, {0}},
    {"getCut", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getCut(u, v); }), {0xA1, 1, 0, 4, 0, 0x36, 1, 0}, {7}, 1},
    {"setDim", zel16, 54, writing([](auto u) { return adapters().monitor.setDim(u, true); }), {0x21, 1, 0, 5, 0, 0x36, 1, 0}, {1}},
    {"getDim", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getDim(u, v); }), {0xA1, 1, 0, 5, 0, 0x36, 1, 0}, {1}, 1},
    {"setDimAtten", zel16, 54, writing([](auto u) { return adapters().monitor.setDimAtten(u, -15.0); }), {0x21, 1, 0, 6, 0, 0x36, 2, 0}, {0x00, 0xF1}},
    {"getDimAtten", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getDimAtten(u, v); }), {0xA1, 1, 0, 6, 0, 0x36, 2, 0}, {0x00, 0xEC}, -20},
    {"setTalkback", zel16, 54, writing([](auto u) { return adapters().monitor.setTalkback(u, true); }), {0x21, 1, 0, 7, 0, 0x36, 1, 0}, {1}},
    {"getTalkback", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getTalkback(u, v); }), {0xA1, 1, 0, 7, 0, 0x36, 1, 0}, {1}, 1},
    {"setTalkbackInput", zel16, 54, writing([](auto u) { return adapters().monitor.setTalkbackInput(u, 3); }), {0x21, 1, 0, 8, 0, 0x36, 1, 0}, {3}},
    {"getTalkbackInput", zel16, 54, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().monitor.getTalkbackInput(u, v); }), {0xA1, 1, 0, 8, 0, 0x36, 1, 0}, {0xFF}, 255},
    {"setMonitorOutputSel", zel16, 54, writing([](auto u) { return adapters().monitor.setMonitorOutputSel(u, 1); }), {0x21, 1, 0, 12, 0, 0x36, 1, 0}, {1}},
    {"getMonitorOutputSel", zel16, 54, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().monitor.getMonitorOutputSel(u, v); }), {0xA1, 1, 0, 12, 0, 0x36, 1, 0}, {1}, 1},
    {"setFunctionKeyMode sends the low 16 bits", zel16, 54, writing([](auto u) { return adapters().monitor.setFunctionKeyMode(u, 0, 65538); }), {0x21, 1, 0, 0x10, 0, 0x36, 2, 0}, {0x02, 0x00}},
    // The simulated ZEL 16 has one function key: key 3 stalls, but goes out as the device expects.
    {"setFunctionKeyMode on key 3", zel16, 54, writing([](auto u) { return adapters().monitor.setFunctionKeyMode(u, 3, 65538); }), {0x21, 1, 3, 0x10, 0, 0x36, 2, 0}, {0x02, 0x00}, 0, anyResult},
    {"getFunctionKeyMode asks for 4 bytes", zel16, 54, reading<int>([](auto u, int& v) { return adapters().monitor.getFunctionKeyMode(u, 0, v); }), {0xA1, 1, 0, 0x10, 0, 0x36, 4, 0}, {0x02, 0x00, 0x01, 0x00}, 65538},
    {"getFunctionKeyMode on key 3", zel16, 54, reading<int>([](auto u, int& v) { return adapters().monitor.getFunctionKeyMode(u, 3, v); }), {0xA1, 1, 3, 0x10, 0, 0x36, 4, 0}, {}, 0, anyResult},
    {"setMainVolume", zel16, 54, writing([](auto u) { return adapters().monitor.setMainVolume(u, -20.0); }), {0x21, 1, 0, 0x12, 0, 0x36, 2, 0}, {0x00, 0xEC}},
    {"getMainVolume of -19.5 dB reads -19", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getMainVolume(u, v); }), {0xA1, 1, 0, 0x12, 0, 0x36, 2, 0}, {0x80, 0xEC}, -19},
    {"setCue1Volume", zel16, 54, writing([](auto u) { return adapters().monitor.setCue1Volume(u, -3.0); }), {0x21, 1, 0, 0x13, 0, 0x36, 2, 0}, {0x00, 0xFD}},
    {"getCue1Volume", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getCue1Volume(u, v); }), {0xA1, 1, 0, 0x13, 0, 0x36, 2, 0}, {0x00, 0x06}, 6},
    {"setCue2Volume", zel16, 54, writing([](auto u) { return adapters().monitor.setCue2Volume(u, 0.5); }), {0x21, 1, 0, 0x14, 0, 0x36, 2, 0}, {0x80, 0x00}},
    {"getCue2Volume", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getCue2Volume(u, v); }), {0xA1, 1, 0, 0x14, 0, 0x36, 2, 0}, {0x00, 0x80}, -128},
    {"setSource", zel16, 54, writing([](auto u) { return adapters().monitor.setSource(u, 2); }), {0x21, 1, 0, 0x15, 0, 0x36, 1, 0}, {2}},
    {"getSource", zel16, 54, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().monitor.getSource(u, v); }), {0xA1, 1, 0, 0x15, 0, 0x36, 1, 0}, {2}, 2},
    {"setMonitorOutputTrim", zel16, 54, writing([](auto u) { return adapters().monitor.setMonitorOutputTrim(u, 1, -1.5); }), {0x21, 1, 1, 0x17, 0, 0x36, 2, 0}, {0x80, 0xFE}},
    {"getMonitorOutputTrim", zel16, 54, reading<double>([](auto u, double& v) { return adapters().monitor.getMonitorOutputTrim(u, 1, v); }), {0xA1, 1, 1, 0x17, 0, 0x36, 2, 0}, {0x80, 0xFE}, -1},
    {"setStandAloneState", zel16, 54, writing([](auto u) { return adapters().monitor.setStandAloneState(u); }), {0x21, 1, 0, 0x18, 0, 0x36, 4, 0}, {0, 0, 0, 0}},
    {"setHWMonitorMode", zel16, 54, writing([](auto u) { return adapters().monitor.setHWMonitorMode(u, true); }), {0x21, 1, 0, 0x19, 0, 0x36, 1, 0}, {1}},
    {"getHWMonitorMode", zel16, 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getHWMonitorMode(u, v); }), {0xA1, 1, 0, 0x19, 0, 0x36, 1, 0}, {1}, 1},

    // Routing matrix, unit 51 (0x33): the destination is the channel.
    {"setRouteSource", zel16, 51, writing([](auto u) { return adapters().routing.setRouteSource(u, 9, 2); }), {0x21, 1, 9, 6, 0, 0x33, 1, 0}, {2}},
    {"getRouteSource", zel16, 51, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().routing.getRouteSource(u, 9, v); }), {0xA1, 1, 9, 6, 0, 0x33, 1, 0}, {5}, 5},

    // Input control, unit 58 (0x3A): 4-byte values per input, names as bytes.
    {"input getParameter", zel16, 58, reading<int>([](auto u, int& v) { return adapters().input.getParameter(u, 1, 2, v); }), {0xA1, 1, 2, 1, 0, 0x3A, 4, 0}, {0x00, 0x06, 0, 0}, 1536},
    {"input setParameter", zel16, 58, writing([](auto u) { return adapters().input.setParameter(u, 1, 2, -2560); }), {0x21, 1, 2, 1, 0, 0x3A, 4, 0}, {0x00, 0xF6, 0xFF, 0xFF}},
    {"input setParameter with a name", zel16, 58, writing([](auto u) { const uint8_t name[] = {'V', 'o', 'x', 0}; return adapters().input.setParameter(u, 6, 3, name, 4); }), {0x21, 1, 3, 6, 0, 0x3A, 4, 0}, {'V', 'o', 'x', 0}},

    // Blend mixer, unit 56 (0x38), ZEL 4: channel 0, 4 bytes.
    {"getInputDawBlend", zel4, 56, reading<int>([](auto u, int& v) { return adapters().blend.getInputDawBlend(u, v); }), {0xA1, 1, 0, 0, 0, 0x38, 4, 0}, {127, 0, 0, 0}, 127},
    {"setInputDawBlend", zel4, 56, writing([](auto u) { return adapters().blend.setInputDawBlend(u, 64); }), {0x21, 1, 0, 0, 0, 0x38, 4, 0}, {64, 0, 0, 0}},
    {"getMonitorPan", zel4, 56, reading<int>([](auto u, int& v) { return adapters().blend.getMonitorPan(u, v); }), {0xA1, 1, 0, 1, 0, 0x38, 4, 0}, {0xEC, 0xFF, 0xFF, 0xFF}, -20},
    {"setMonitorPan", zel4, 56, writing([](auto u) { return adapters().blend.setMonitorPan(u, -20); }), {0x21, 1, 0, 1, 0, 0x38, 4, 0}, {0xEC, 0xFF, 0xFF, 0xFF}},
    {"blend getParameter", zel4, 56, reading<int>([](auto u, int& v) { return adapters().blend.getParameter(u, 1, v); }), {0xA1, 1, 0, 1, 0, 0x38, 4, 0}, {50, 0, 0, 0}, 50},
    {"blend setParameter", zel4, 56, writing([](auto u) { return adapters().blend.setParameter(u, 0, 3); }), {0x21, 1, 0, 0, 0, 0x38, 4, 0}, {3, 0, 0, 0}},

    // Output control, unit 59 (0x3B), ZEL 4.
    {"output getParameter", zel4, 59, reading<int>([](auto u, int& v) { return adapters().output.getParameter(u, 2, 1, v); }), {0xA1, 1, 1, 2, 0, 0x3B, 4, 0}, {9, 0, 0, 0}, 9},
    {"output setParameter", zel4, 59, writing([](auto u) { return adapters().output.setParameter(u, 0, 1, 7); }), {0x21, 1, 1, 0, 0, 0x3B, 4, 0}, {7, 0, 0, 0}},

    // System control: always channel 0, whatever channel is passed (on a 4-byte unit of the ZEL 4).
    {"system setParameter ignores the channel", zel4, 59, writing([](auto u) { return adapters().systemControl.setParameter(u, 4, 7, 1); }), {0x21, 1, 0, 4, 0, 0x3B, 4, 0}, {1, 0, 0, 0}, 0, anyResult},
    {"system getParameter ignores the channel", zel4, 59, reading<int>([](auto u, int& v) { return adapters().systemControl.getParameter(u, 2, 1, v); }), {0xA1, 1, 0, 2, 0, 0x3B, 4, 0}, {4, 0, 0, 0}, 4},
};
// clang-format on

} // namespace

TEST(ExtensionUnitAdapters, WireTable)
{
    for (const auto& c : wireCases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so the trace holds this row's request alone and no value set by
        // an earlier row can be read back.
        SimulatedInterface device(c.product);
        auto* unit = device.extensionUnit(c.unit);
        ASSERT_NE(unit, none);

        // Bit 7 of the request type gives the direction: 0xA1 has it set and is a GET, 0x21 has it
        // clear and is a SET.
        const bool isRead = (c.setup[0] & 0x80) != 0;
        // Selector and channel come from the expected setup, not from the call, so the answer is
        // stored where a correct request will look for it.
        const auto selector = c.setup[3];
        // The system control read passes channel 1 but expects 0 here, so its answer of 4 lies
        // where an adapter that drops the channel finds it.
        const auto channel = c.setup[2];
        // Empty data means there is nothing to store, as for function key 3, which the simulated
        // device does not have.
        if (isRead && !c.data.empty())
            ASSERT_TRUE(device.engine().setValue(c.unit, selector, channel, c.data));

        // No row expects -1000, so a read that left observed unfilled would show.
        double observed = -1000.0;
        const auto result = c.call(unit, observed);

        // One call must make one request, so a retry or an extra read before a write fails here.
        // last() below also relies on there being a record.
        ASSERT_EQ(device.usb->getTrace().size(), 1u);
        EXPECT_EQ(device.last().setupBytes(), c.setup);
        if (c.result != anyResult)
        {
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(device.last().data, c.data);
        }
        if (isRead && c.result != anyResult)
            EXPECT_EQ(observed, c.value);
        // Applies to stalled writes too: setFunctionKeyMode(u, 3, 65538) must still send 0x02,
        // 0x00, the low half of 0x00010002.
        if (!isRead)
            EXPECT_EQ(device.last().data, c.data);
    }
}

// Makes the first request on a fresh device fail. The variables start from values other than zero,
// so that clearing one can be told from leaving it alone.
TEST(ExtensionUnitAdapters, FailedReadsFollowTheirResultConvention)
{
    struct Case
    {
        const char* what;
        uint8_t unit;
        Call call;
        // What the variable holds beforehand. A Call made by reading ignores it and starts from
        // its own initial, so both are given the same number; the plain decibel lambda works on
        // this one directly, its value being a double already.
        double before;
        double after;
    };

    // Raw reads answer the request's result with a zero (false) value; 2/0 reads answer 2
    // with a byte of zero and a decibel value left as it was.
    // clang-format off
    const std::vector<Case> cases = {
        {"bool", 54, reading<bool>([](auto u, bool& v) { return adapters().monitor.getDim(u, v); }, true), 1, 0},
        {"u8", 54, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().monitor.getSource(u, v); }, 9), 9, 0},
        {"decibels", 54, [](auto u, double& v) { return adapters().monitor.getMainVolume(u, v); }, 7, 7},
        {"int", 54, reading<int>([](auto u, int& v) { return adapters().monitor.getFunctionKeyMode(u, 0, v); }, 9), 9, 0},
        {"route", 51, reading<uint8_t>([](auto u, uint8_t& v) { return adapters().routing.getRouteSource(u, 0, v); }, 9), 9, 0},
        {"parameter", 58, reading<int>([](auto u, int& v) { return adapters().input.getParameter(u, 0, 0, v); }, 9), 9, 0},
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SimulatedInterface device;
        device.usb->failNextRequests(1);
        double value = c.before;
        // The result is 2 in all the cases; they differ in the variable. getSource turns 9 into 0,
        // while getMainVolume must hand back its 7.
        EXPECT_EQ(c.call(device.extensionUnit(c.unit), value), 2);
        EXPECT_EQ(value, c.after);
    }
}

// An adapter enters the registry when constructed and leaves it when destroyed. The order counts
// as well, because the first seven entries are checked by index.
TEST(ExtensionUnitAdapters, RegistryListsLiveAdaptersOnly)
{
    const auto before = UacXUBase::getAllXUTypes();

    // The load-time adapters come first, one of each kind, in this order.
    ASSERT_GE(before.size(), 7u);
    // The size check above asks for at least seven because the shared adapters stand behind these
    // if WireTable ran earlier in the same process. dynamic_cast gives null for an object of
    // another class, so each line ties one kind to one index.
    EXPECT_NE(dynamic_cast<UacXUQuorvelRoutingMatrix*>(before[0]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelMonoMixController*>(before[1]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelMonitorController*>(before[2]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelBlendMixer*>(before[3]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelInputControl*>(before[4]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelOutputControl*>(before[5]), nullptr);
    EXPECT_NE(dynamic_cast<UacXUQuorvelSystemControl*>(before[6]), nullptr);
    // In the order of the entries above: the mono mix controller at index 1 answers 2, the monitor
    // controller at index 2 answers 1, and the others answer 0.
    const int16_t codes[] = {0, 2, 1, 0, 0, 0, 0};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(before[i]->getExtensionCode(), codes[i]);

    {
        // Appended to the registry while it lives. The enclosing block ends its life, so its
        // destructor has run before the last check.
        UacXUQuorvelMonitorController member;
        const auto during = UacXUBase::getAllXUTypes();
        ASSERT_EQ(during.size(), before.size() + 1);
        EXPECT_EQ(during.back(), &member);
    }
    // The same pointers in the same order: removal takes out the one entry and leaves the rest in
    // place.
    EXPECT_EQ(UacXUBase::getAllXUTypes(), before);
}

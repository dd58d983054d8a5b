/*
 * Tests the monitor controller against a simulated device: volume, dim, cut, mono, headphones,
 * function keys, cue solos and the talkback input. Setters are checked on two sides, by the
 * control request the device received and by the notifications the listeners got. The opposite
 * direction starts with a value placed in the simulated device, which the controller reads when a
 * report names the control. Registering a listener delivers the current values, so tests of later
 * changes clear the recorder first, and tests that look at writes empty the request trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MixerModelTestSupport.h"
#include "model/SystemModel.h"
#include "products/ProductFunctionKeysDefinition.h"
#include "support/ChildProcessCase.h"
#include "usb_device/ClockManager.h"

using mixertest::MixerRig;
using mixertest::monitorUnitId;
using roottest::SimulatedProduct;
using P = MonitorControllerModel::Parameter;

namespace
{

// One callback in comparable form. Both overloads of the listener callback end up here, so a
// single list shows their common order.
struct Notification
{
    P parameter;
    int index; // -1 for the unindexed callback
    juce::var value;

    bool operator==(const Notification& o) const
    {
        return parameter == o.parameter && index == o.index && value == o.value;
    }
};

// googletest finds this operator by argument-dependent lookup and prints readable values when a
// comparison of notifications fails.
std::ostream& operator<<(std::ostream& os, const Notification& n)
{
    return os << "{" << static_cast<int>(n.parameter) << ", " << n.index << ", " << n.value.toString() << "}";
}

struct Recorder : MonitorControllerModel::Listener
{
    void parameterChanged(P p, const juce::var& v) override { seen.push_back({p, -1, v}); }
    void parameterChanged(P p, int i, const juce::var& v) override { seen.push_back({p, i, v}); }
    std::vector<Notification> seen;
};

/** The ZEL 16 with three function keys, the third able to take every mode. */
class ThreeKeys : public ProductFunctionKeysDefinition
{
public:
    int getNumFunctionKeys() const override { return 3; }
    // Each key gives the same default, so a key that loads with another mode must have got it from
    // the device.
    VyxTypes::FunctionKeyMode getDefaultFunctionKeyMode(unsigned int) const override
    {
        return VyxTypes::FUNCTION_MONO;
    }
};

class ThreeKeyProduct : public ZelRackProductDefinition
{
public:
    juce::String getName() const override { return "ZEL 16 with three keys"; }
    // The returned pointer refers to a member, so it is valid for as long as the product object
    // lives.
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override { return &keys; }

private:
    ThreeKeys keys;
};

const ProductDefinition& threeKeyProduct()
{
    // Built on the first call and kept until the process ends. A test that never calls this
    // function never creates the product.
    static const ThreeKeyProduct product;
    return product;
}

std::vector<uint8_t> mode16(int mode)
{
    // The mode takes the two low bytes, little-endian, and the upper two stay zero. So -1 becomes
    // FF FF 00 00, which reads as -1 only if the value is taken as a signed 16-bit word; as 32
    // bits it would be 65535.
    return {static_cast<uint8_t>(mode & 0xFF), static_cast<uint8_t>((mode >> 8) & 0xFF), 0, 0};
}

/** The device's function keys hold these modes when the mixer is built. */
MixerRig rigWithKeys(std::vector<int> modes)
{
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16);
    return MixerRig(
        definition, SimulatedProduct::zel16,
        [modes](UacLib::SimulatedControlEngine& engine)
        {
            // Adds selector 16 with four bytes per channel, the size mode16 produces, and one
            // channel for each key. The control must exist before the loop below can give it
            // values.
            engine.addControl(monitorUnitId, {16, 4, static_cast<uint16_t>(modes.size()), {}, {}});
            for (size_t k = 0; k < modes.size(); ++k)
                engine.setValue(monitorUnitId, 16, static_cast<uint16_t>(k), mode16(modes[k]));
        },
        &threeKeyProduct());
}

/** The function-key writes, in order, as (key, mode). */
std::vector<std::pair<int, int>> keyWrites(const MixerRig& rig)
{
    std::vector<std::pair<int, int>> writes;
    // The high byte of wValue is the control selector and the low byte the channel, here the key.
    // The cast to a signed 16-bit value turns the bytes FF FF back into -1.
    for (const auto& r : rig.device.setsTo(monitorUnitId))
        if ((r.wValue >> 8) == 16)
            writes.push_back({r.wValue & 0xFF, static_cast<int16_t>(r.data.at(0) | (r.data.at(1) << 8))});
    return writes;
}

} // namespace

// Each row names a setter, the control where its value must arrive and the single notification
// expected. Levels travel in steps of 1/256 dB, so a trim of 20 dB is clamped to 12 and sent as
// 3072, and -200 dB is clamped to -128 and sent as -32768. The notification carries the clamped
// value too.
TEST(MonitorControllerModel, SettersClampWriteAndNotify)
{
    struct Case
    {
        const char* what;
        std::function<void(MonitorControllerModel&)> set;
        uint8_t unit, selector, channel;
        int word; // the 16-bit value (or the byte) the device receives
        bool isByte;
        Notification told;
    };
    // ZEL 8: its headphones are outputs 3 and 4 (channels 2 and 3 of the output feature unit).
    const Case cases[] = {
        {"volume above 0 dB",
         [](auto& m) { m.setVolume(5.0); },
         monitorUnitId,
         18,
         0,
         0,
         false,
         {P::MAIN_VOLUME, -1, 0.0}},
        {"volume below -128 dB",
         [](auto& m) { m.setVolume(-200.0); },
         monitorUnitId,
         18,
         0,
         -32768,
         false,
         {P::MAIN_VOLUME, -1, -128.0}},
        {"dim attenuation",
         [](auto& m) { m.setDimAttenuation(-200.0); },
         monitorUnitId,
         6,
         0,
         -32768,
         false,
         {P::DIM_ATTENUATION, -1, -128.0}},
        {"alt trim above +12 dB",
         [](auto& m) { m.setAltMonTrim(20.0); },
         monitorUnitId,
         23,
         1,
         12 * 256,
         false,
         {P::ALT_MON_TRIM, -1, 12.0}},
        {"alt trim below -12 dB",
         [](auto& m) { m.setAltMonTrim(-20.5); },
         monitorUnitId,
         23,
         1,
         -12 * 256,
         false,
         {P::ALT_MON_TRIM, -1, -12.0}},
        {"monitor output",
         [](auto& m) { m.setMonitorOutput(1); },
         monitorUnitId,
         12,
         0,
         1,
         true,
         {P::MONITOR_OUTPUT, -1, 1}},
        {"cut", [](auto& m) { m.setCut(true); }, monitorUnitId, 4, 0, 1, true, {P::CUT, -1, true}},
        {"mono mode",
         [](auto& m) { m.setMonoMode(MonitorControllerModel::MONO_RIGHT); },
         monitorUnitId,
         1,
         0,
         2,
         true,
         {P::MONO_MODE, -1, 2}},
        {"headphone volume, left side",
         [](auto& m) { m.setHeadphoneVolume(0, 3.0); },
         mixertest::outputFeatureUnitId,
         2,
         3,
         0,
         false,
         {P::HEADPHONE_VOLUME, -1, 0.0}},
        {"headphone volume, right side",
         [](auto& m) { m.setHeadphoneVolume(0, -6.0); },
         mixertest::outputFeatureUnitId,
         2,
         4,
         -6 * 256,
         false,
         {P::HEADPHONE_VOLUME, -1, -6.0}},
        {"headphone cut",
         [](auto& m) { m.setHeadphoneCut(0, true); },
         mixertest::outputFeatureUnitId,
         1,
         4,
         1,
         true,
         {P::HEADPHONE_CUT, -1, true}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixerRig rig(SimulatedProduct::zel8);
        auto& monitor = rig.monitor();
        // The table relies on this: the zero-based channel 2 is the left headphone side, which the
        // feature unit counts as channel 3, and the right side is channel 4.
        ASSERT_EQ(monitor.getHeadphoneChannel(), 2);
        Recorder recorder;
        monitor.addListener(&recorder);
        recorder.seen.clear();

        c.set(monitor);

        // Switches and selections are one byte wide and levels two, so the last write is read back
        // in the width of the control.
        const auto written = c.isByte ? rig.lastByte(c.unit, c.selector, c.channel)
                                      : rig.lastWord(c.unit, c.selector, c.channel);
        EXPECT_EQ(written, c.word);
        // Exactly one notification, also for the headphone setters, which have a left and a right
        // channel on the device.
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0], c.told);
    }
}

TEST(MonitorControllerModel, ANewListenerAloneIsSentEveryCurrentValueInOrder)
{
    // The monitor panels are filled by this first report, so every value must be the current one.
    MixerRig rig(SimulatedProduct::zel16);
    auto& monitor = rig.monitor();
    ASSERT_EQ(rig.mixer->getNumCueMixes(), 4);
    // The values differ from those of an untouched mixer wherever possible, so that a report of
    // some default instead of the current value would show up.
    monitor.setVolume(-20.0);
    monitor.setCut(true);
    monitor.setDim(true);
    monitor.setMono(true);
    monitor.setPolarity(true);
    monitor.setTalkback(true);
    monitor.setMonitorOutput(1);
    monitor.setDimAttenuation(-30.0);
    monitor.setCueSolo(2, true, false);
    monitor.setAltMonTrim(3.0);
    monitor.setMonoMode(MonitorControllerModel::MONO_RIGHT);
    monitor.setFunctionKeyMode(0, VyxTypes::FUNCTION_DIM);
    monitor.setHeadphoneVolume(0, -10.0);
    monitor.setHeadphoneCut(0, true);
    // An input solo is what makes the global solo flag true in the expected list; the cue solo
    // above is reported separately.
    rig.input(0).setSolo(true, false);

    Recorder earlier, added;
    // The earlier listener is emptied after its own first report, so anything it holds later would
    // come from the registration of the other one.
    monitor.addListener(&earlier);
    earlier.seen.clear();
    monitor.addListener(&added);

    EXPECT_TRUE(earlier.seen.empty()) << "only the new listener is told";
    // The order is part of the expectation. The cue solos come as one entry for each of the four
    // cue mixes, including those that are off, and the function key is reported with its index.
    const std::vector<Notification> expected{{P::MAIN_VOLUME, -1, -20.0},
                                             {P::CUT, -1, true},
                                             {P::DIM, -1, true},
                                             {P::MONO, -1, true},
                                             {P::POLARITY, -1, true},
                                             {P::TALKBACK, -1, true},
                                             {P::MONITOR_OUTPUT, -1, 1},
                                             {P::DIM_ATTENUATION, -1, -30.0},
                                             {P::CUE_SOLO, 0, false},
                                             {P::CUE_SOLO, 1, false},
                                             {P::CUE_SOLO, 2, true},
                                             {P::CUE_SOLO, 3, false},
                                             {P::GLOBAL_SOLO, -1, true},
                                             {P::ALT_MON_TRIM, -1, 3.0},
                                             {P::MONO_MODE, -1, 2},
                                             {P::FUNCTION_KEY, 0, static_cast<int>(VyxTypes::FUNCTION_DIM)},
                                             {P::HEADPHONE_VOLUME, -1, -10.0},
                                             {P::HEADPHONE_CUT, -1, true}};
    EXPECT_EQ(added.seen, expected);
    EXPECT_EQ(monitor.getTalkbackInput(), -1) << "the talkback input is read, not reported";

    monitor.removeListener(&added);
    monitor.removeListener(&earlier);
}

// Even without a change, the listener is told the current mode, so a control that already moved to
// the requested mode can go back. Both attempts therefore report 1, the left mode set at the
// start.
TEST(MonitorControllerModel, AnInvalidOrFailedMonoModeTellsTheModeInForce)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& monitor = rig.monitor();
    Recorder recorder;
    monitor.addListener(&recorder);
    monitor.setMonoMode(MonitorControllerModel::MONO_LEFT);
    recorder.seen.clear();
    rig.clearTrace();

    monitor.setMonoMode(static_cast<MonitorControllerModel::MonoMode>(3));
    // Armed only after the invalid mode, which must be refused before any request is sent. The
    // failure thus hits the valid mode that follows.
    rig.device.usb->failNextRequests(1);
    monitor.setMonoMode(MonitorControllerModel::MONO_RIGHT);

    EXPECT_EQ(monitor.getMonoMode(), MonitorControllerModel::MONO_LEFT);
    // A failed request still appears in the trace, which allows a refusal without a write to be
    // told from a write that failed.
    EXPECT_EQ(rig.device.setsTo(monitorUnitId).size(), 1u) << "only the failed write went out";
    EXPECT_EQ(recorder.seen, (std::vector<Notification>{{P::MONO_MODE, -1, 1}, {P::MONO_MODE, -1, 1}}));
}

namespace
{

using KeyWrites = std::vector<std::pair<int, int>>;

// Turns the writes into text, because the displacement test runs in a child process and hands back
// its findings as strings.
juce::String describe(const KeyWrites& writes)
{
    juce::String text;
    for (const auto& [key, mode] : writes)
        text << "(" << key << ", " << mode << ") ";
    return text;
}

juce::String describe(const std::vector<Notification>& notifications)
{
    juce::String text;
    for (const auto& n : notifications)
        text << "{" << static_cast<int>(n.parameter) << ", " << n.index << ", " << n.value.toString() << "} ";
    return text;
}

/** The displacement rules on a three-key product; returns what did not hold. */
juce::StringArray functionKeyDisplacement()
{
    juce::StringArray failures;
    // Collects what failed and goes on, in place of the googletest macros: a failure recorded by
    // them in the child process would not reach the parent's result.
    const auto expect = [&failures](bool holds, const juce::String& what)
    {
        if (!holds)
            failures.add(what);
    };

    // Loading: the device's "no function" word (16 bits, top bit set) reads as -1.
    auto rig = rigWithKeys({VyxTypes::FUNCTION_DIM, VyxTypes::FUNCTION_TALKBACK, 0xFFFF});
    auto& monitor = rig.monitor();
    expect(monitor.getNumFunctionKeys() == 3, "three keys");
    expect(monitor.getFunctionKeyMode(0) == VyxTypes::FUNCTION_DIM &&
               monitor.getFunctionKeyMode(1) == VyxTypes::FUNCTION_TALKBACK &&
               monitor.getFunctionKeyMode(2) == VyxTypes::FUNCTION_NONE,
           "loaded modes");
    Recorder recorder;
    monitor.addListener(&recorder);
    recorder.seen.clear();
    rig.clearTrace();

    // Key 0 holds dim, so it is emptied before key 2 takes the mode over. The order matters: first
    // (0, -1), then (2, 5), on the device and for the listener, so that no two keys hold the same
    // mode in between.
    monitor.setFunctionKeyMode(2, VyxTypes::FUNCTION_DIM);
    expect(keyWrites(rig) == KeyWrites{{0, -1}, {2, 5}}, "dim to key 2 writes " + describe(keyWrites(rig)));
    expect(recorder.seen == std::vector<Notification>{{P::FUNCTION_KEY, 0, -1}, {P::FUNCTION_KEY, 2, 5}},
           "dim to key 2 tells " + describe(recorder.seen));

    // A report of the mode already held changes nothing; another mode displaces its holder.
    rig.clearTrace();
    // The engine takes unit, selector, channel, whereas the report in the next line is written as
    // unit, channel, selector. Swapping 1 and 16 would name a different control.
    rig.engine().setValue(monitorUnitId, 16, 1, mode16(VyxTypes::FUNCTION_TALKBACK));
    monitor.uacControlUpdated({monitorUnitId, 1, 16});
    expect(keyWrites(rig).empty(), "an unchanged report writes " + describe(keyWrites(rig)));
    // Dim now sits on key 2. When the device reports it for key 1, key 2 is emptied first, and
    // then the reported mode is written back to key 1 as well.
    rig.engine().setValue(monitorUnitId, 16, 1, mode16(VyxTypes::FUNCTION_DIM));
    monitor.uacControlUpdated({monitorUnitId, 1, 16});
    expect(keyWrites(rig) == KeyWrites{{2, -1}, {1, 5}}, "a reported dim writes " + describe(keyWrites(rig)));

    // "no function" rewrites every other key that has none.
    rig.clearTrace();
    // The other keys that hold the requested mode are displaced here too, and for no function
    // these are keys 0 and 2, which are already at -1. Both are written again with -1 before key 1
    // gets its own.
    monitor.setFunctionKeyMode(1, "no_function");
    expect(keyWrites(rig) == KeyWrites{{0, -1}, {2, -1}, {1, -1}},
           "no function writes " + describe(keyWrites(rig)));

    // Text forms, and a key the product does not have.
    monitor.setFunctionKeyMode(0, "monitor_output");
    expect(monitor.getFunctionKeyModeString(0) == "monitor_output", "text form of key 0");
    // Index 3 is one past the last key. Reading it gives a text, the same mode that ThreeKeys
    // names as its default, whereas setting it below has no effect.
    expect(monitor.getFunctionKeyModeString(3) == "mono", "text form past the keys");
    rig.clearTrace();
    monitor.setFunctionKeyMode(3, VyxTypes::FUNCTION_CUT);
    expect(keyWrites(rig).empty(), "a key past the last is refused");
    return failures;
}

} // namespace

// googletest runs suites whose name ends in DeathTest before the others.
TEST(MonitorControllerModelDeathTest, AFunctionKeyTakingAModeDisplacesTheKeyHoldingIt)
{
    // The three-key product registers itself in the process-wide product dictionary, so it is
    // built in a child process and this one keeps its three products.
    zeltest::expectNoFailureInChildProcess([] { return functionKeyDisplacement().joinIntoString("\n"); });
}

TEST(MonitorControllerModel, FunctionKeyTextsAndProductsWithoutAssignableKeys)
{
    EXPECT_EQ(MonitorControllerModel::functionKeyModeFromString("dim"), VyxTypes::FUNCTION_DIM);
    // The text comparison is case-sensitive, and an unknown text becomes no function.
    EXPECT_EQ(MonitorControllerModel::functionKeyModeFromString("Dim"), VyxTypes::FUNCTION_NONE);
    // A number outside the known modes also has a text, so converting an unexpected device value
    // does not fail.
    EXPECT_EQ(MonitorControllerModel::functionKeyModeToString(static_cast<VyxTypes::FunctionKeyMode>(99)),
              "no_function");

    // A product with no keys tells of none.
    MixerRig zel8(SimulatedProduct::zel8);
    EXPECT_EQ(zel8.monitor().getNumFunctionKeys(), 0);
    Recorder zel8Recorder;
    // Left uncleared on purpose, since the first report is searched for function-key entries.
    zel8.monitor().addListener(&zel8Recorder);
    for (const auto& n : zel8Recorder.seen)
        EXPECT_NE(n.parameter, P::FUNCTION_KEY);
    EXPECT_FALSE(zel8.monitor().hasAltMixRouting());

    MixerRig rack(SimulatedProduct::zel16);
    EXPECT_EQ(rack.monitor().getNumFunctionKeys(), 1);
    EXPECT_FALSE(rack.monitor().isFunctionModeAssignable(VyxTypes::FUNCTION_CUT));
    EXPECT_TRUE(rack.monitor().hasAltMixRouting());
}

// Turning on a second cue solo first turns off the first one. The device's source selector shows
// both steps: 0 for no cue, then 2 for cue 1, as the value is the cue index plus one. The listener
// hears the two changes in the same order.
TEST(MonitorControllerModel, CueSolosAreExclusiveAndSelectTheMonitorSource)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& monitor = rig.monitor();
    Recorder recorder;
    monitor.addListener(&recorder);
    monitor.setCueSolo(0, true, false);
    recorder.seen.clear();
    rig.clearTrace();

    monitor.setCueSolo(1, true, false);

    std::vector<int> sources;
    // Selector 21 is the monitor source; the other writes to the unit are skipped.
    for (const auto& r : rig.device.setsTo(monitorUnitId))
        if ((r.wValue >> 8) == 21)
            sources.push_back(r.data.at(0));
    EXPECT_EQ(sources, (std::vector<int>{0, 2}));
    EXPECT_EQ(recorder.seen, (std::vector<Notification>{{P::CUE_SOLO, 0, false}, {P::CUE_SOLO, 1, true}}));
    EXPECT_FALSE(monitor.getCueSolo(0));
    EXPECT_TRUE(monitor.getCueSolo(1));

    // A cue that names no cue mix is refused.
    rig.clearTrace();
    recorder.seen.clear();
    // With four cue mixes the valid indexes are 0 to 3, so 4 is the first one refused, and a
    // negative index must be refused as well.
    for (int cue : {4, 5, -1})
        monitor.setCueSolo(cue, true, true);
    EXPECT_TRUE(rig.device.setsTo(monitorUnitId).empty());
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_FALSE(monitor.getCueSolo(4));

    monitor.clearCueSolos();
    EXPECT_FALSE(monitor.getCueSolo(1));
    EXPECT_EQ(rig.lastByte(monitorUnitId, 21, 0), 0);
}

// The value is put straight into the simulated device, bypassing the controller, and then the
// controller is handed the report that names the control. It must read the new value, store it and
// tell it once.
TEST(MonitorControllerModel, DeviceReportsUpdateTheCacheAndFailedReadsKeepIt)
{
    struct Case
    {
        const char* what;
        uint8_t unit, selector;
        uint16_t deviceChannel; // the control's channel on the device
        // The two channel numbers differ for the headphones: the report counts from 0 and the
        // device control from 1, so a report for channel 2 leads to a read of channel 3.
        uint16_t reportChannel; // the channel the report names
        std::vector<uint8_t> value;
        std::function<juce::var(MonitorControllerModel&)> get;
        Notification told;
    };
    // A short alias to keep the rows of the table readable.
    const uint8_t hp = mixertest::outputFeatureUnitId;
    const Case cases[] = {
        {"mono",
         monitorUnitId,
         0,
         0,
         0,
         {1},
         [](auto& m) { return juce::var(m.getMono()); },
         {P::MONO, -1, true}},
        {"polarity",
         monitorUnitId,
         3,
         0,
         0,
         {1},
         [](auto& m) { return juce::var(m.getPolarity()); },
         {P::POLARITY, -1, true}},
        {"cut",
         monitorUnitId,
         4,
         0,
         0,
         {1},
         [](auto& m) { return juce::var(m.getCut()); },
         {P::CUT, -1, true}},
        {"dim",
         monitorUnitId,
         5,
         0,
         0,
         {1},
         [](auto& m) { return juce::var(m.getDim()); },
         {P::DIM, -1, true}},
        {"talkback",
         monitorUnitId,
         7,
         0,
         0,
         {1},
         [](auto& m) { return juce::var(m.getTalkback()); },
         {P::TALKBACK, -1, true}},
        {"monitor output",
         monitorUnitId,
         12,
         0,
         0,
         {2},
         [](auto& m) { return juce::var(m.getMonitorOutput()); },
         {P::MONITOR_OUTPUT, -1, 2}},
        {"main volume, read in whole decibels",
         monitorUnitId,
         18,
         0,
         0,
         {0x80, 0xEC},
         [](auto& m) { return juce::var(m.getVolume()); },
         {P::MAIN_VOLUME, -1, -19.0}},
        {"headphone volume",
         hp,
         2,
         3,
         2,
         {0x00, 0xF6},
         [](auto& m) { return juce::var(m.getHeadphoneVolume(0)); },
         {P::HEADPHONE_VOLUME, -1, -10.0}},
        {"headphone cut",
         hp,
         1,
         3,
         2,
         {1},
         [](auto& m) { return juce::var(m.getHeadphoneCut(0)); },
         {P::HEADPHONE_CUT, -1, true}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixerRig rig(SimulatedProduct::zel8);
        auto& monitor = rig.monitor();
        Recorder recorder;
        monitor.addListener(&recorder);
        recorder.seen.clear();
        const UacLib::UacUnitControlId report{c.unit, c.reportChannel, c.selector};

        // Without this value in the device the report below would have nothing new to read, so the
        // test stops here if it is not accepted.
        ASSERT_TRUE(rig.engine().setValue(c.unit, c.selector, c.deviceChannel, c.value));
        monitor.uacControlUpdated(report);
        EXPECT_EQ(c.get(monitor), c.told.value);
        // The main volume row shows the coarser reading: the bytes 80 EC are the word 0xEC80,
        // which is -4992 steps or -19.5 dB, and the controller stores and tells -19.
        EXPECT_EQ(recorder.seen, std::vector<Notification>{c.told});

        // The same value again tells nobody; a failed read keeps the cache.
        monitor.uacControlUpdated(report);
        // The failure applies to the read started by the next report. Neither that report nor the
        // polling callback after it may change the value or tell anyone.
        rig.device.usb->failNextRequests(1);
        monitor.uacControlUpdated(report);
        monitor.pollingTimerCallback();
        EXPECT_EQ(c.get(monitor), c.told.value);
        EXPECT_EQ(recorder.seen.size(), 1u);
    }
}

// Covers the whole way from the device to the listener. Unlike the table test above, no report is
// passed to the controller by hand; it has to come out of the state words that are drained below.
TEST(MonitorControllerModel, AHardwareChangeArrivesThroughTheStateWord)
{
    roottest::InterfaceFixture fixture(SimulatedProduct::zel16);
    auto* monitor = fixture.root->getMixer()->getMonitorController();
    ASSERT_NE(monitor, nullptr);
    Recorder recorder;
    monitor->addListener(&recorder);
    // Drops the first report, which already contains a dim entry with the old value.
    recorder.seen.clear();

    // The arguments are unit, selector, channel and value, and selector 5 is dim, the same control
    // as in the table of device reports.
    fixture.device.engine().changeOnHardware(monitorUnitId, 5, 0, {1});
    fixture.drainStateWords();

    EXPECT_TRUE(monitor->getDim());
    EXPECT_EQ(recorder.seen, (std::vector<Notification>{{P::DIM, -1, true}}));
}

// One setting has three effects: the device is told its own input number, the mixer model stores
// its input index, and that input channel changes to talkback mode. The two numberings differ, so
// index 3 is sent as 27.
TEST(MonitorControllerModel, TalkbackInputSelectsTheDeviceChannelAndTheMixerChannel)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& monitor = rig.monitor();
    Recorder recorder;
    monitor.addListener(&recorder);
    recorder.seen.clear();

    monitor.setTalkbackInput(3);
    EXPECT_EQ(rig.lastByte(monitorUnitId, 8, 0), 27) << "Mic 4 is device input 27";
    EXPECT_EQ(rig.mixer->getTalkbackInput(), 3);
    EXPECT_EQ(rig.input(3).getMode(), InputChannelModel::TALKBACK);

    // -1 stands for no talkback input, so -2 is the first number below the valid ones.
    for (int refused : {34, 99, -2})
        monitor.setTalkbackInput(refused);
    // Selecting the input already in use must not tell the listener again, which the single entry
    // below confirms.
    monitor.setTalkbackInput(3);
    EXPECT_EQ(monitor.getTalkbackInput(), 3);
    EXPECT_EQ(recorder.seen, (std::vector<Notification>{{P::TALKBACK_INPUT, -1, 3}}));

    // Stopping releases the input everywhere: the device gets 255, the channel goes back to mono
    // and the controller reads -1. The selection is remembered, and resuming restores index 3 and
    // sends 27 once more.
    monitor.stopAudio();
    EXPECT_EQ(monitor.getTalkbackInput(), -1);
    EXPECT_EQ(rig.lastByte(monitorUnitId, 8, 0), 255);
    EXPECT_EQ(rig.input(3).getMode(), InputChannelModel::MONO);
    monitor.resumeAudio();
    EXPECT_EQ(monitor.getTalkbackInput(), 3);
    EXPECT_EQ(rig.lastByte(monitorUnitId, 8, 0), 27);
}

// An optical port carries two channels as S/PDIF, eight as ADAT at 48 kHz and four as ADAT at 96
// kHz. Each limit is tested on both sides where it applies: at 96 kHz the fourth channel stays
// selected and the fifth is dropped to -1.
TEST(MonitorControllerModel, ADigitalTalkbackInputTheOpticalPortNoLongerCarriesIsTurnedOff)
{
    struct Case
    {
        const char* what;
        SystemModel::OpticalMode mode;
        unsigned int rate;
        int channel; // of optical port 1
        bool stays;
    };
    const Case cases[] = {
        {"S/PDIF, third channel", SystemModel::SPDIF, 48000, 2, false},
        {"S/PDIF, second channel", SystemModel::SPDIF, 48000, 1, true},
        {"ADAT at 96 kHz, fifth channel", SystemModel::ADAT, 96000, 4, false},
        {"ADAT at 96 kHz, fourth channel", SystemModel::ADAT, 96000, 3, true},
        {"ADAT at 48 kHz, fifth channel", SystemModel::ADAT, 48000, 4, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        roottest::InterfaceFixture fixture(SimulatedProduct::zel16);
        auto* system = fixture.root->getSystem();
        auto* monitor = fixture.root->getMixer()->getMonitorController();
        ASSERT_NE(system, nullptr);
        // Starts in ADAT mode so that the chosen channel can be selected in the first place,
        // including the third channel, which S/PDIF does not have.
        system->setOpticalInputMode(0, SystemModel::ADAT);
        // For example, the fifth optical channel, index 4, is mixer input 12.
        const int input = 8 + c.channel; // the ZEL 16's digital inputs follow its 8 microphones
        monitor->setTalkbackInput(input);
        ASSERT_EQ(monitor->getTalkbackInput(), input);

        // The rate is changed on the device first, and the next call lets the system model look at
        // it before the mode is set.
        ASSERT_EQ(UacLib::ClockManager::getInstance().setSampleRate(fixture.device.audio.get(), c.rate), 0);
        system->checkCurrentHostSampleRate();
        // In the ADAT rows this repeats the mode already set, so there only the sample rate can
        // take the channel away.
        system->setOpticalInputMode(0, c.mode);

        EXPECT_EQ(monitor->getTalkbackInput(), c.stays ? input : -1);
    }
}

// Guards against taking the talkback signal from the interface itself. The name is matched without
// regard to case, which is why it is spelled in mixed case here. A missing element or another tag
// is refused, while a setup that names no input device is accepted.
TEST(MonitorControllerModel, TalkbackSourceStateNamingTheInterfaceIsRefused)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& monitor = rig.monitor();
    juce::XmlElement own("DEVICESETUP");
    own.setAttribute("audioInputDeviceName", "qUoRvEl ZEL 16 USB");
    juce::XmlElement other("DEVICESETUP");
    other.setAttribute("audioInputDeviceName", "Headset");
    juce::XmlElement wrongTag("SETUP");

    EXPECT_FALSE(monitor.validateInputXml(nullptr));
    EXPECT_FALSE(monitor.validateInputXml(&wrongTag));
    EXPECT_FALSE(monitor.validateInputXml(&own));
    EXPECT_TRUE(monitor.validateInputXml(&other));
    // The temporary element lives until the end of the full expression, so the raw pointer stays
    // valid during the call.
    EXPECT_TRUE(monitor.validateInputXml(std::make_unique<juce::XmlElement>("DEVICESETUP").get()));
    EXPECT_EQ(monitor.createInputDeviceStateXml(), nullptr) << "no talkback source has run";
}

/*
 * Checks the model of the input-control unit from three directions: sets made by the program,
 * changes reported by the hardware and commands from a network peer. A set goes out as a request
 * and leaves the model's cached value alone; the device then confirms it by a state word, and
 * draining the state words updates the cache, calls the listeners and queues an OSC message at the
 * sender. The fixture records requests, listener calls and OSC messages, and the tests clear these
 * between steps so that a check sees only its own step. What holds for each product runs in the
 * parameterised fixture, the rest on the zel16.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "InterfaceTestSupport.h"
#include "model/InputControlModel.h"
#include "network/QuorvelRemoteCommand.h"

using namespace roottest;
using Parameter = InputControlModel::InputControlParameter;

namespace
{

// One listener call, comparable as a whole so that entire sequences can be checked at once.
struct Notification
{
    Parameter parameter;
    int channel;
    juce::var value;

    // juce::var compares values across types, so an integer 1 in an expected list also matches
    // true. A test that cares about the type has to ask for it separately.
    bool operator==(const Notification& o) const
    {
        return parameter == o.parameter && channel == o.channel && value == o.value;
    }
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Notification. Without it a failed comparison would print raw bytes.
void PrintTo(const Notification& n, std::ostream* os)
{
    *os << "{" << n.parameter << ", " << n.channel << ", " << n.value.toString() << "}";
}

// Leaves out meter levels unless asked for them, so that they cannot upset the tests that compare
// the exact list of calls.
struct Recorder : InputControlModel::Listener
{
    void parameterChanged(InputControlModel*, Parameter parameter, int channel,
                          const juce::var& value) override
    {
        if (parameter != InputControlModel::METER_LEVEL || recordMeters)
            calls.push_back({parameter, channel, value});
    }
    std::vector<Notification> calls;
    bool recordMeters = false;
};

class InputControlModelTest : public ::testing::Test
{
protected:
    explicit InputControlModelTest(SimulatedProduct product = SimulatedProduct::zel16) : fixture(product) {}

    // The order matters. Start-up reports are drained and their OSC messages flushed first, and
    // the values sent on registration are then thrown away, so a test starts with no calls, no
    // messages and an empty trace.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, which uses the
        // model without checking it.
        ASSERT_NE(model, nullptr);
        model->setOSCSender(&sender);
        fixture.drainStateWords();
        sender.flush();
        model->addListener(&recorder);
        recorder.calls.clear();
        fixture.device.usb->clearTrace();
    }

    // Runs even after SetUp has failed, hence the null checks. The sender is declared after the
    // fixture and is destroyed before it, so the model has to let go of it here.
    void TearDown() override
    {
        if (fixture.root != nullptr && model != nullptr)
            model->setOSCSender(nullptr);
    }

    // Changes a value on the device and drains the state words, so the model and its listeners
    // have caught up on return. Negative values wrap to two's complement: -1024 travels as
    // 0xFFFFFC00, low byte first.
    void reportFromHardware(uint8_t selector, uint16_t channel, int value)
    {
        fixture.device.engine().changeOnHardware(InputControlModel::unitId, selector, channel,
                                                 le32(uint32_t(value)));
        fixture.drainStateWords();
    }

    // Plays a peer that sends "set", a name and a value. Address and index are passed separately
    // and count differently: /input/analogue02 goes with index 1.
    void remoteSet(const juce::String& address, const juce::String& name, const juce::OSCArgument& value,
                   int index)
    {
        juce::OSCMessage message{juce::OSCAddressPattern(address)};
        message.addString("set");
        message.addString(name);
        message.addArgument(value);
        model->netMessageReceived(network::QuorvelRemoteCommand(message, 0), index, 0);
    }

    // Members are initialised in the order of declaration: the model is taken from the fixture's
    // root and the sender needs the controller, so neither pair may be swapped.
    InterfaceFixture fixture;
    InputControlModel* model = fixture.root->getInputControlModel();
    std::unique_ptr<network::NetworkController> controller = makeIdleController();
    RecordingSender sender{*controller};
    Recorder recorder;
};

/** The echo on every product: each has at least two inputs. */
class InputControlEchoTest : public InputControlModelTest,
                             public ::testing::WithParamInterface<SimulatedProduct>
{
protected:
    // GetParam is a static function, so it may be called here before the parameter interface, the
    // second base class, has been constructed.
    InputControlEchoTest() : InputControlModelTest(GetParam()) {}
};

} // namespace

// The names become part of the test names, so nameOf must give each product a different one made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryProduct, InputControlEchoTest,
                         ::testing::Values(SimulatedProduct::zel16, SimulatedProduct::zel4,
                                           SimulatedProduct::zel8),
                         [](const ::testing::TestParamInfo<SimulatedProduct>& info)
                         { return nameOf(info.param); });

// Follows one gain through a set, the device's confirmation and a repeated report. Gains are
// stored in steps of 1/256 dB, so 3200 stands for 12.5 dB.
TEST_P(InputControlEchoTest, ASetGoesOutAndTheCacheFollowsOnlyTheDevicesReport)
{
    EXPECT_EQ(model->setParameter(InputControlModel::GAIN, 1, 3200), 0);

    const auto sets = fixture.device.setsTo(InputControlModel::unitId);
    ASSERT_EQ(sets.size(), 1u);
    // The control is in the high byte and the input in the low one: control 1, gain, on input 1.
    EXPECT_EQ(sets[0].wValue, 0x0101);
    EXPECT_EQ(sets[0].data, le32(3200));
    EXPECT_EQ(model->getParameter(InputControlModel::GAIN, 1), 0) << "the write leaves the cache alone";
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(sender.flush().empty());

    fixture.drainStateWords(); // the device confirms through the state word
    EXPECT_EQ(model->getParameter(InputControlModel::GAIN, 1), 3200);
    EXPECT_EQ(recorder.calls, (std::vector<Notification>{{InputControlModel::GAIN, 1, 3200}}));
    const auto sent = sender.flush();
    ASSERT_EQ(sent.size(), 1u);
    // Addresses count from 1, so input 1 is analogue02. The value is sent in dB, 3200 / 256 =
    // 12.5.
    EXPECT_EQ(sent[0].address, "/input/analogue02");
    EXPECT_EQ(sent[0].arguments, (std::vector<juce::var>{"set", "gain", 12.5}));

    // The same value reported again: nothing.
    recorder.calls.clear();
    // Queues a report without changing the value behind it. The model finds the 3200 it already
    // has, and tells neither the listeners nor the peer.
    fixture.device.engine().queueStateWord(InputControlModel::GAIN, 1, InputControlModel::unitId);
    fixture.drainStateWords();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(sender.flush().empty());
}

TEST_F(InputControlModelTest, DeviceReports)
{
    struct Case
    {
        const char* what;
        uint8_t selector;
        uint16_t channel;
        int value;
        std::vector<Notification> notified;
        std::vector<juce::var> update; // the reported input's; empty: no OSC update
    };
    const std::vector<Case> cases = {
        {"48V", 0, 0, 1, {{InputControlModel::PHANTOM_POWER, 0, 1}}, {"set", "48v", 1}},
        {"mute", 2, 2, 1, {{InputControlModel::MUTE, 2, 1}}, {"set", "mute", 1}},
        // The mixer links the whole pair, so the device reports the other input's link as well.
        {"link",
         3,
         4,
         1,
         {{InputControlModel::LINK, 4, 1}, {InputControlModel::LINK, 5, 1}},
         {"set", "stereo", 1}},
        {"negative gain", 1, 7, -1024, {{InputControlModel::GAIN, 7, -1024}}, {"set", "gain", -4.0}},
        {"bit states", 4, 0, 3, {{InputControlModel::INPUT_BIT_STATE, 0, 3}}, {}},
        {"Trimora state", 5, 0, 3, {{InputControlModel::SOUNDCHECK_STATE, 0, 3}}, {}},
        {"Trimora state on another channel", 5, 1, 4, {}, {}},
        {"capabilities", 7, 4, 5, {{InputControlModel::CAPABILITIES, 4, 5}}, {}},
        {"a name is not read back", 6, 0, 0x41, {}, {}},
    };

    // The rows share one model, so their values add up. The mute set on input 2 by the second row
    // is still there for the failed read at the end.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        recorder.calls.clear();
        reportFromHardware(c.selector, c.channel, c.value);
        EXPECT_EQ(recorder.calls, c.notified);
        const auto sent = sender.flush();
        if (c.update.empty())
            EXPECT_TRUE(sent.empty());
        else
        {
            // The link row changes two inputs and so sends two updates; the first belongs to the
            // input that was reported.
            ASSERT_EQ(sent.size(), c.notified.size()) << "one update per reported change";
            EXPECT_EQ(sent[0].arguments, c.update);
        }
    }
    // The 4 reported on channel 1 was ignored, so the 3 from channel 0 stands. This state has a
    // getter of its own, and getParameter answers 0 for it.
    EXPECT_EQ(model->getSoundcheckState(), 3);
    EXPECT_EQ(model->getParameter(InputControlModel::SOUNDCHECK_STATE, 0), 0);

    // A report whose re-read fails leaves everything as it was.
    recorder.calls.clear();
    // The device now holds 0 while the cache holds 1, so a read that succeeded would show as a
    // change.
    fixture.device.engine().setValue(InputControlModel::unitId, 2, 2, le32(0));
    fixture.device.usb->failNextRequests(1);
    model->uacControlUpdated({InputControlModel::unitId, 2, 2});
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(model->getParameter(InputControlModel::MUTE, 2), 1);
}

TEST_P(InputControlEchoTest, AddressTreeAnswersInfoAndGet)
{
    const auto request = [](const juce::String& address, const juce::String& verb)
    {
        juce::OSCMessage message{juce::OSCAddressPattern(address)};
        message.addString(verb);
        return network::QuorvelRemoteCommand(message, 0);
    };

    // The group node has no values of its own; its "info" lists every input.
    model->getGroupNode().netMessageReceived(request("/input", "get"), 0, 3);
    EXPECT_TRUE(sender.flush().empty());
    model->getGroupNode().netMessageReceived(request("/input", "info"), 0, 3);
    auto sent = sender.flush();
    ASSERT_EQ(int(sent.size()), model->getInputCount());
    for (int i = 0; i < model->getInputCount(); ++i)
    {
        // Input index 0 appears as analogue01, with two digits.
        EXPECT_EQ(sent[size_t(i)].address, juce::String::formatted("/input/analogue%02d", i + 1));
        EXPECT_EQ(sent[size_t(i)].arguments, (std::vector<juce::var>{"info", "MIC " + juce::String(i + 1)}));
    }

    // An input describes its four parameters, in this order.
    model->netMessageReceived(request("/input/analogue01", "info"), 0, 3);
    sent = sender.flush();
    ASSERT_EQ(sent.size(), 4u);
    // The limits -8.0 and 50.0 for the gain are the ones that remote values are clamped to.
    const std::vector<std::vector<juce::var>> expected = {
        {"info", "48v", "48V", 0, 1, 1},
        {"info", "gain", "Gain", -8.0, 50.0, 0.5},
        {"info", "mute", "Mute", 0, 1, 1},
        {"info", "stereo", "stereo", 0, 1, 1},
    };
    // Row 1 is the gain, the only one with floating-point numbers. The comparison of the arguments
    // would accept an integer in place of an equal double, so the type is checked on its own, from
    // argument 3 on, after the three strings.
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(sent[i].address, "/input/analogue01");
        EXPECT_EQ(sent[i].arguments, expected[i]);
        // The gain's range travels as floating-point numbers, the flags' as integers.
        for (size_t a = 3; a < sent[i].arguments.size(); ++a)
            EXPECT_EQ(sent[i].arguments[a].isDouble(), i == 1) << i << ", argument " << a;
    }

    // "get" on the node past the last input sends every input's values.
    model->netMessageReceived(request("/input/analogue01", "get"), model->getInputCount(), 3);
    // The index one past the last input stands for all of them, and each input sends four values.
    EXPECT_EQ(int(sender.flush().size()), 4 * model->getInputCount());
}

TEST_P(InputControlEchoTest, RemoteSetWritesAtOnceAndEchoesTwice)
{
    remoteSet("/input/analogue02", "gain", juce::OSCArgument(12.5f), 1);

    auto sets = fixture.device.setsTo(InputControlModel::unitId);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].wValue, 0x0101);
    EXPECT_EQ(sets[0].data, le32(3200));
    // Unlike a set made by the program, a remote set is answered before the device has confirmed
    // it.
    auto sent = sender.flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].arguments, (std::vector<juce::var>{"set", "gain", 12.5}));

    fixture.drainStateWords();
    sent = sender.flush();
    ASSERT_EQ(sent.size(), 1u) << "queued again when the device confirms";
    EXPECT_EQ(sent[0].arguments, (std::vector<juce::var>{"set", "gain", 12.5}));

    // Values from a peer: clamped to the declared range, refused when not a finite number.
    struct Case
    {
        const char* what;
        juce::OSCArgument value;
        std::optional<int> written;
    };
    // 80 dB is cut to 50 and written as 12800; the integer -20 is accepted like a float, raised to
    // -8 and written as -2048. Infinity and text have no nearest valid value, so they cause no
    // request at all.
    const std::vector<Case> cases = {
        {"above the range", juce::OSCArgument(80.0f), 50 * 256},
        {"below the range", juce::OSCArgument(-20), -8 * 256},
        {"not finite", juce::OSCArgument(std::numeric_limits<float>::infinity()), std::nullopt},
        {"not a number", juce::OSCArgument(juce::String("loud")), std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fixture.device.usb->clearTrace();
        remoteSet("/input/analogue01", "gain", c.value, 0);
        sets = fixture.device.setsTo(InputControlModel::unitId);
        if (!c.written)
            EXPECT_TRUE(sets.empty());
        else
        {
            ASSERT_EQ(sets.size(), 1u);
            EXPECT_EQ(sets[0].data, le32(uint32_t(*c.written)));
        }
        // Takes in the confirmation of this row, so that it does not run into the next one.
        fixture.drainStateWords();
        sender.flush();
    }
}

TEST_F(InputControlModelTest, WritesOfEveryKind)
{
    struct Case
    {
        const char* what;
        std::function<int()> write;
        uint16_t wValue;
        Bytes data;
    };
    // A flag of 9 goes out as 1, and a gain of 100000 is cut to 12800, which is 50 dB. The
    // instrument bit travels as the value 2 on control 4, input 3. The name is sent with its
    // closing zero, five bytes for "Kick".
    const std::vector<Case> cases = {
        {"48V as a flag", [&] { return model->setParameter(InputControlModel::PHANTOM_POWER, 2, 9); }, 0x0002,
         le32(1)},
        {"gain clamped", [&] { return model->setParameter(InputControlModel::GAIN, 0, 100000); }, 0x0100,
         le32(12800)},
        {"instrument bit", [&] { return model->setInputBitState(3, InputControlModel::INSTRUMENT_INPUT, 1); },
         0x0403, le32(2)},
        {"name with its zero", [&] { return model->setName(1, "Kick"); }, 0x0601,
         Bytes{'K', 'i', 'c', 'k', 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fixture.device.usb->clearTrace();
        EXPECT_EQ(c.write(), 0);
        const auto sets = fixture.device.setsTo(InputControlModel::unitId);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].wValue, c.wValue);
        EXPECT_EQ(sets[0].data, c.data);
    }

    // Channels the unit lacks are refused without a request.
    fixture.device.usb->clearTrace();
    // The inputs run from 0 to 7, so 8 is the first one outside. A refused write returns 2, a
    // successful one 0.
    EXPECT_EQ(model->setParameter(InputControlModel::GAIN, 8, 256), 2);
    EXPECT_EQ(model->setParameter(InputControlModel::GAIN, -1, 256), 2);
    EXPECT_EQ(model->setName(200, "x"), 2);
    EXPECT_TRUE(fixture.device.usb->getTrace().empty());
    // Reading an input that does not exist gives 0 and no error.
    EXPECT_EQ(model->getParameter(InputControlModel::GAIN, 8), 0);
}

TEST_F(InputControlModelTest, ListenersAndMeters)
{
    // A listener added again stays registered once but is sent the values again.
    model->addListener(&recorder);
    // Six values are sent for each input and one soundcheck state for the whole unit at the end: 8
    // * 6 + 1 = 49 calls. Meter levels are not counted, since the recorder still leaves them out.
    const auto perInput = 6;
    EXPECT_EQ(recorder.calls.size(), size_t(model->getInputCount() * perInput + 1));
    EXPECT_EQ(recorder.calls.front(), (Notification{InputControlModel::PHANTOM_POWER, 0, false}));
    EXPECT_EQ(recorder.calls.back(), (Notification{InputControlModel::SOUNDCHECK_STATE, 0, 0}));
    recorder.calls.clear();
    reportFromHardware(InputControlModel::MUTE, 0, 1);
    EXPECT_EQ(recorder.calls.size(), 1u);

    // Meter blocks: two bytes per input; missing bytes read as silence.
    recorder.recordMeters = true;
    recorder.calls.clear();
    // Five bytes cover two inputs and half of a third. 0xFFFF is full scale, 0 dB, and zero is
    // held at -128 dB. Input 2 has only its low byte and reads as 255 of 65535, about -48.2 dB;
    // the inputs after it read as silence but are still reported to the listeners.
    model->updateMeters(juce::Array<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0xFF});
    ASSERT_EQ(recorder.calls.size(), size_t(model->getInputCount()));
    EXPECT_DOUBLE_EQ(model->getMeterLevel(0), 0.0);
    EXPECT_DOUBLE_EQ(model->getMeterLevel(1), -128.0);
    EXPECT_NEAR(model->getMeterLevel(2), 20.0 * std::log10(255.0 / 65535.0), 1e-9);
    EXPECT_DOUBLE_EQ(model->getMeterLevel(7), -128.0);

    // Without a sender the cache and the listeners still follow the device.
    sender.flush();
    // The sender was emptied just before it is detached, so the final check speaks only of the
    // link reports that follow.
    model->setOSCSender(nullptr);
    recorder.calls.clear();
    // This time the right side of the pair is reported, so input 5 comes first and its partner 4
    // second; the link row in the table above has it the other way round.
    reportFromHardware(InputControlModel::LINK, 5, 1);
    EXPECT_EQ(model->getParameter(InputControlModel::LINK, 5), 1);
    // The mixer links the pair's other input too, which the device reports as well.
    EXPECT_EQ(recorder.calls,
              (std::vector<Notification>{{InputControlModel::LINK, 5, 1}, {InputControlModel::LINK, 4, 1}}));
    EXPECT_TRUE(sender.flush().empty());

    model->removeListener(&recorder);
}

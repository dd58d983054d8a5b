/*
 * Drives the OSC models from raw request bytes to recorded replies, with no network running. A
 * request is encoded, delivered to the message map and passed by the receiver to every model whose
 * address matches; the model answers through a recording sender. Descriptions are recorded at
 * once, but value updates wait in the sender until a tick, which is why the tests read results
 * through sent. The cases cover address patterns, the checking of set values, malformed input,
 * handler registration and the lifetime of models, and a separate test covers the cutting of long
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "OscTestSupport.h"
#include "network/NodeStateManager.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCReceiver.h"

using network::NetworkController;
using network::QuorvelOSCModel;
using network::QuorvelRemoteCommand;
using osctest::SentMessage;

namespace
{
// Twelve inputs and two mix outputs, registered on a receiver fed with raw bytes,
// answering through a recording sender.
struct ModelFixture : ::testing::Test
{
    // The order of these members matters. The sender refers to the controller, and the receiver to
    // the nodes and the map, so those must be built first. Destruction runs in reverse, so the
    // models go while the receiver they are registered with still exists.
    std::unique_ptr<NetworkController> controller = osctest::makeIdleController();
    network::NodeState localState{1, network::advertisingNode, "ZEL 16", false, {}};
    network::NodeStateManager nodes{localState, 9000};
    network::MessageClientMap map;
    network::QuorvelOSCReceiver receiver{nodes, map};
    osctest::RecordingSender sender{*controller};

    osctest::TestInputModel inputs{12};
    QuorvelOSCModel mixer;
    osctest::TestMixOutput mix1{0, "MAIN"};
    osctest::TestMixOutput mix2{1, "CUE 1"};

    // The connection that every request claims to come from; replies meant for the asker must
    // carry this number.
    static constexpr int asking = 43;

    ModelFixture()
    {
        mixer.addModelAddress("/mixer", "mixer", 0);
        mixer.addChild(&mix1);
        mixer.addChild(&mix2);
        // The casts give the list a single pointer type. The group behind "/input" is missing here
        // because TestInputModel passes the sender and receiver on to it.
        for (QuorvelOSCModel* model :
             {static_cast<QuorvelOSCModel*>(&inputs), &mixer, static_cast<QuorvelOSCModel*>(&mix1),
              static_cast<QuorvelOSCModel*>(&mix2)})
        {
            model->setOSCSender(&sender);
            model->setOSCReceiver(&receiver);
        }
    }

    template <typename... Args> void request(const char* address, Args&&... args)
    {
        // The braces are needed: with parentheses this line would declare a function with a
        // parameter called address.
        juce::OSCMessage message{juce::OSCAddressPattern(address)};
        (message.addArgument(juce::OSCArgument(args)), ...);
        osctest::deliver(map, zeltest::encodeOsc(message), asking);
    }

    /** Everything sent: replies at once, then the updates of one tick. */
    std::vector<SentMessage> sent()
    {
        // Updates stay queued until this call, and a long queue takes several calls: the first
        // test gets 8 of its 36 updates from the first one.
        sender.sendPendingUpdates();
        return sender.take();
    }

    // Joins the address and the arguments with single spaces. An empty argument adds only its
    // space, so three empty ones show as three trailing spaces.
    static std::vector<juce::String> describe(const std::vector<SentMessage>& messages)
    {
        std::vector<juce::String> lines;
        for (const auto& m : messages)
        {
            auto line = m.address;
            for (const auto& a : m.arguments)
                line << " " << a.toString();
            lines.push_back(line);
        }
        return lines;
    }
};

juce::String S(const char* text)
{
    return juce::String(text);
}
} // namespace

TEST_F(ModelFixture, GetToAPatternReachesEveryMatchingInput)
{
    // The '?' stands for exactly one character, so this reaches 01 to 09 and leaves out 10 to 12.
    request("/input/analogue0?", S("get"));
    const auto updates = sent();
    // Nine inputs with four parameters each: more than one tick's worth.
    EXPECT_EQ(updates.size(), 8u);
    // Further ticks are run until the queue is empty; nine inputs with four parameters make 36
    // updates.
    auto all = updates;
    while (sender.getNumPendingUpdates() > 0)
        for (auto& m : sent())
            all.push_back(std::move(m));
    ASSERT_EQ(all.size(), 36u);

    // The set removes repeats and sorts. Thanks to the two-digit numbers the text order equals the
    // number order, so its first and last entries show the range reached.
    std::set<juce::String> addresses;
    for (const auto& m : all)
    {
        addresses.insert(m.address);
        EXPECT_EQ(m.scheme, NetworkController::toAllConnectedExcept);
        // With -1 in place of a connection to leave out, the asker receives the update too.
        EXPECT_EQ(m.argument, -1);
    }
    EXPECT_EQ(addresses.size(), 9u);
    EXPECT_EQ(*addresses.begin(), "/input/analogue01");
    EXPECT_EQ(*addresses.rbegin(), "/input/analogue09");
}

TEST_F(ModelFixture, InfoDescribesEveryParameterInNameOrderToTheAskerOnly)
{
    // The arguments after "info" are ignored: naming "mute" does not narrow the answer to that
    // parameter.
    request("/input/analogue03", S("info"), S("mute"), 1);
    const auto replies = sent();
    EXPECT_EQ(describe(replies), (std::vector<juce::String>{
                                     "/input/analogue03 info 48v 48V 0 1 1",
                                     "/input/analogue03 info gain Gain -8.0 50.0 0.5",
                                     "/input/analogue03 info mute Mute 0 1 1",
                                     "/input/analogue03 info stereo stereo 0 1 1",
                                 }));
    for (const auto& m : replies)
    {
        EXPECT_EQ(m.scheme, NetworkController::toConnection);
        EXPECT_EQ(m.argument, asking);
    }

    request("/mixer/output/mix02", S("info"));
    // The name parameter has empty strings for minimum, maximum and step, which leaves three
    // spaces at the end of its line.
    EXPECT_EQ(describe(sent()), (std::vector<juce::String>{
                                    "/mixer/output/mix02 info level Level -128.0 0.0 0.5",
                                    "/mixer/output/mix02 info name Name   ",
                                }));
}

TEST_F(ModelFixture, InfoToAGroupListsItsChildren)
{
    request("/input", S("info"));
    const auto entries = describe(sent());
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries.front(), "/input/analogue01 info MIC 1");
    EXPECT_EQ(entries.back(), "/input/analogue12 info MIC 12");

    request("/mixer", S("info"));
    EXPECT_EQ(describe(sent()),
              (std::vector<juce::String>{"/mixer/output/mix01 info MAIN", "/mixer/output/mix02 info CUE 1"}));

    // One pattern can reach both groups.
    request("/{input,mixer}", S("info"));
    // Twelve inputs plus two mixes. All 14 arrive together, so the limit on updates per tick does
    // not apply to descriptions.
    EXPECT_EQ(sent().size(), 14u);
}

TEST_F(ModelFixture, RequestsThatAskForNothingSendNothing)
{
    // The two group nodes have children but no parameters of their own, so there is no value to
    // report.
    request("/mixer", S("get"));
    request("/input", S("get"));
    request("/input/analogue01", S("set"), S("phase"), 1); // a name the model lacks
    request("/input/analogue01", S("set"), S("gain"));     // no value
    request("/input/analogue01", S("put"), S("gain"), 1);  // no command
    request("/input/analogue01", 1, S("get"));             // int first
    request("/input/analogue99", S("get"));                // nobody there
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(inputs.changes.empty());
}

TEST_F(ModelFixture, SetChecksTheValueAgainstTheParameter)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The character takes two bytes, so a limit of 128 bytes leaves 64 of the 100 characters.
    const auto longName = juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 100); // 200 bytes

    struct Case
    {
        const char* name;
        const char* address;
        const char* parameter;
        juce::OSCArgument value;
        bool accepted;
        juce::var echoed;
    };
    // A number outside the range is accepted and replaced by the nearest limit, and it takes the
    // limit's type: the int -100 for "gain" becomes the float -8.0, while 5 for "48v" becomes the
    // int 1. A fraction for a switch is cut, not rounded, so 0.7 gives 0. NaN, infinity, blobs and
    // non-numeric text change nothing and are not echoed.
    const Case cases[] = {
        {"float in range", "/input/analogue01", "gain", 12.5f, true, 12.5},
        {"int in range", "/input/analogue01", "gain", 12, true, 12},
        {"above the range", "/input/analogue01", "gain", 80.0f, true, 50.0},
        {"below the range", "/input/analogue01", "gain", -100, true, -8.0},
        {"int switch", "/input/analogue02", "48v", 1, true, 1},
        {"switch above range", "/input/analogue02", "48v", 5, true, 1},
        {"fraction for a switch", "/input/analogue02", "48v", 0.7f, true, 0},
        {"NaN", "/input/analogue01", "gain", float(nan), false, {}},
        {"infinity", "/input/analogue01", "gain", float(inf), false, {}},
        {"text for a number", "/input/analogue02", "48v", S("abc"), false, {}},
        {"numeric text for a number", "/input/analogue01", "gain", S("12"), true, 12},
        {"blob for a number", "/input/analogue01", "gain", juce::MemoryBlock("ab", 2), false, {}},
        {"text", "/mixer/output/mix02", "name", S("Drums"), true, "Drums"},
        {"long text", "/mixer/output/mix02", "name", longName, true,
         juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 64)},
        {"mix level", "/mixer/output/mix02", "level", -6.5f, true, -6.5},
        {"mix level too high", "/mixer/output/mix02", "level", 3, true, 0.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so changes left by one case would be counted in the
        // next.
        inputs.changes.clear();
        request(c.address, S("set"), S(c.parameter), c.value);
        const auto updates = sent();

        if (!c.accepted)
        {
            EXPECT_TRUE(updates.empty());
            EXPECT_TRUE(inputs.changes.empty());
            continue;
        }

        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].address, c.address);
        // An update's arguments are "set", the parameter name and the value, in that order.
        EXPECT_EQ(updates[0].arguments[1].toString(), c.parameter);
        const auto& echo = updates[0].arguments[2];
        if (c.echoed.isString())
            EXPECT_EQ(echo.toString(), c.echoed.toString());
        else
            EXPECT_EQ(static_cast<double>(echo), static_cast<double>(c.echoed));
        EXPECT_EQ(echo.isInt(), c.echoed.isInt()) << "int stays int, float stays float";
    }

    // The later cases on this mix set only its level, so the name is still the one from the long
    // text case.
    EXPECT_EQ(mix2.name.getNumBytesAsUTF8(), 128u);
}

TEST_F(ModelFixture, ANumberSentAsTextIsCheckedAsThatNumber)
{
    struct Case
    {
        const char* parameter;
        const char* text;
        juce::var taken; // void: refused, nothing changed or echoed
    };
    // The whole text must be a plain decimal number, so spaces, trailing letters, hexadecimal and
    // a decimal comma are refused. The way it is written decides the type: "12" is an int, but
    // "1e1" is the float 10.0. "99999999999" exceeds a 32-bit int and still ends at the limit of
    // 50.0, whereas "1e999" overflows even a double and is refused.
    const Case cases[] = {
        {"gain", "12", 12},  {"gain", "-3.5", -3.5}, {"gain", "1e1", 10.0},  {"gain", "+7", 7},
        {"gain", ".5", 0.5}, {"gain", "80", 50.0},   {"gain", "-1e3", -8.0}, {"gain", "99999999999", 50.0},
        {"48v", "1", 1},     {"48v", "0.7", 0},      {"48v", "3", 1},        {"gain", "12abc", {}},
        {"gain", " 12", {}}, {"gain", "12 ", {}},    {"gain", "", {}},       {"gain", "nan", {}},
        {"gain", "inf", {}}, {"gain", "-inf", {}},   {"gain", "1e999", {}},  {"gain", "0x10", {}},
        {"gain", "+-1", {}}, {"gain", "1,5", {}},    {"48v", "on", {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.parameter) + " \"" + c.text + "\"");
        inputs.changes.clear();
        request("/input/analogue02", S("set"), S(c.parameter), S(c.text));
        const auto updates = sent();

        if (c.taken.isVoid())
        {
            EXPECT_TRUE(inputs.changes.empty());
            EXPECT_TRUE(updates.empty());
            continue;
        }

        // The value is checked first as the model received it and then as echoed, so a conversion
        // made only on the way out would be noticed.
        ASSERT_EQ(inputs.changes.size(), 1u);
        EXPECT_EQ(static_cast<double>(inputs.changes[0].value), static_cast<double>(c.taken));
        EXPECT_EQ(inputs.changes[0].value.isInt(), c.taken.isInt())
            << "a whole number written as one is an int";
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(static_cast<double>(updates[0].arguments[2]), static_cast<double>(c.taken));
    }

    // A text parameter keeps numeric text as text.
    request("/mixer/output/mix02", S("set"), S("name"), S("12"));
    EXPECT_EQ(mix2.name, "12");
}

TEST_F(ModelFixture, SetHandsTheCheckedValueToTheModelWithItsIdAndIndex)
{
    // The range [2-3] reaches inputs 02 and 03, whose model indices are 1 and 2. 55.5 is reduced
    // to 50.0 before the model sees it, and ID 1 is "gain" in the input table.
    request("/input/analogue0[2-3]", S("set"), S("gain"), 55.5f);
    ASSERT_EQ(inputs.changes.size(), 2u);
    EXPECT_EQ(inputs.changes[0].parameterId, 1);
    EXPECT_EQ(inputs.changes[0].modelIndex, 1);
    EXPECT_EQ(static_cast<double>(inputs.changes[0].value), 50.0);
    EXPECT_EQ(inputs.changes[1].modelIndex, 2);
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(ModelFixture, MalformedMessagesAreDroppedSilently)
{
    auto valid =
        zeltest::encodeOsc(juce::OSCMessage(juce::OSCAddressPattern("/input/analogue01"), S("info")));
    // Four more zeros keep the length a multiple of four, but the type tags announce no argument
    // for them.
    auto trailing = valid;
    trailing.insert(trailing.end(), 4, 0);
    // "info" takes 8 bytes with its padding, so removing the last 4 leaves the text without a
    // terminator.
    auto truncated = valid;
    truncated.resize(valid.size() - 4);
    auto badText =
        zeltest::encodeOsc(juce::OSCMessage(juce::OSCAddressPattern("/input/analogue01"), S("info")));
    // This overwrites the first zero after "info". The string still ends at the next zero, but
    // 0xC0 can never occur in valid UTF-8.
    badText[badText.size() - 4] = 0xC0;

    for (const auto& payload : {trailing, truncated, badText, osctest::bytesOf({'/'}), osctest::Bytes{}})
        osctest::deliver(map, payload, asking);
    EXPECT_TRUE(sent().empty());

    // The intact message on the same connection shows that the bad ones did not stop later
    // requests from being answered.
    osctest::deliver(map, valid, asking);
    EXPECT_EQ(sent().size(), 4u);
}

TEST_F(ModelFixture, ARequestFromAnUnknownConnectionCarriesNoNodeId)
{
    std::vector<QuorvelRemoteCommand> seen;
    receiver.registerCommandHandler(QuorvelRemoteCommand::get,
                                    [&](const QuorvelRemoteCommand& c, int) { seen.push_back(c); });
    // The node has nothing to report for "get", yet the handler is still called with the command.
    request("/mixer", S("get"));
    ASSERT_EQ(seen.size(), 1u);
    // No node was announced for this connection, so the ID has all 64 bits set to mark it as
    // unknown.
    EXPECT_EQ(seen[0].nodeId, ~std::uint64_t{0});
}

TEST_F(ModelFixture, SetHandlersSeeTheParameterAddress)
{
    int calls = 0;
    // The handler's address is the node address followed by the parameter name, although a request
    // carries the two separately.
    receiver.registerSetMsgHandler(juce::OSCAddress("/input/analogue01/gain"),
                                   [&](const QuorvelRemoteCommand&, int connection)
                                   {
                                       EXPECT_EQ(connection, asking);
                                       ++calls;
                                   });
    // Of these three requests only the first counts, and only once: its pattern reaches nine
    // inputs, one of them 01. The second sets another parameter, and the third has no value.
    request("/input/analogue0?", S("set"), S("gain"), 1.0f);
    request("/input/analogue01", S("set"), S("mute"), 1);
    request("/input/analogue01", S("set"), S("gain"));
    EXPECT_EQ(calls, 1);

    receiver.removeSetMsgHandler(juce::OSCAddress("/input/analogue01/gain"));
    request("/input/analogue01", S("set"), S("gain"), 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ModelFixture, ADestroyedModelLeavesNoRegistrationBehind)
{
    const auto before = receiver.getNumRegistrations();
    {
        // Index 5 gives this mix the address "/mixer/output/mix06". With the two added below it
        // has three registrations: two made when the receiver is set and one made directly
        // afterwards.
        osctest::TestMixOutput extra(5, "AUX");
        extra.addModelAddress("/mixer/output/aux", "AUX 2", 1);
        extra.setOSCReceiver(&receiver);
        extra.addModelAddress("/mixer/output/late", "late", 2); // registered at once
        EXPECT_EQ(receiver.getNumRegistrations(), before + 3);
    }
    EXPECT_EQ(receiver.getNumRegistrations(), before);
    // The pattern would match the three removed addresses too. Four replies, two parameters for
    // each remaining mix, show that the receiver no longer calls the destroyed model.
    request("/mixer/output/*", S("info"));
    EXPECT_EQ(sent().size(), 4u);
}

TEST_F(ModelFixture, WithoutASenderNothingIsAnsweredAndNothingBreaks)
{
    // TestInputModel also takes the sender away from its group, so "/input" stays silent as well.
    inputs.setOSCSender(nullptr);
    request("/input/analogue01", S("set"), S("gain"), 2.0f);
    request("/input/analogue01", S("info"));
    request("/input", S("info"));
    EXPECT_TRUE(sent().empty());
    // The set still reaches the model and is recorded; only the echo is lost.
    EXPECT_EQ(inputs.changes.size(), 1u);
}

TEST(QuorvelOSCModelText, CutsAtACharacterBoundary)
{
    struct Case
    {
        const char* text;
        std::size_t maxBytes;
        const char* expected;
    };
    // The limit counts bytes, and a character that would cross it is left out whole. Two
    // three-byte characters with a limit of 5 leave one, and a four-byte character with a limit of
    // 3 leaves empty text.
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"a\xc3\xa9", 2, "a"}, // é would be cut in half
        {"a\xc3\xa9", 3, "a\xc3\xa9"},
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},
        {"\xf0\x9f\x8e\x9a", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuorvelOSCModel::limitText(juce::String::fromUTF8(c.text), c.maxBytes),
                  juce::String::fromUTF8(c.expected))
            << c.text;
}

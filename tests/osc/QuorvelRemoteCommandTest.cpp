/*
 * Checks how a received OSC message is read as a remote request: the first argument is the command
 * word, a parameter name may follow, and the rest become values. messageWith builds the input and
 * describe turns the values into text that a table can compare. Smaller tests pin the command
 * table, the trace text and the number formatter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "network/QuorvelRemoteCommand.h"

using network::QuorvelRemoteCommand;

namespace
{
// Text has to be passed as juce::String, since a plain literal would need two conversions to
// become an OSCArgument.
juce::OSCMessage messageWith(std::initializer_list<juce::OSCArgument> arguments)
{
    juce::OSCMessage message(juce::OSCAddressPattern("/input/analogue01"));
    for (const auto& argument : arguments)
        message.addArgument(argument);
    return message;
}

// Puts the type in front of each value, so that the integer 1 and the text 1 come out differently,
// as i:1 and s:1. Each entry ends in a space.
std::string describe(const std::vector<juce::var>& values)
{
    std::string text;
    for (const auto& v : values)
        text += (v.isString()   ? "s:"
                 : v.isInt()    ? "i:"
                 : v.isDouble() ? "d:"
                                : "?:") +
                v.toString().toStdString() + " ";
    return text;
}
} // namespace

TEST(QuorvelRemoteCommandTest, ParsesTheRequestGrammar)
{
    using S = juce::String;
    const juce::MemoryBlock blob("xy", 2);
    struct Case
    {
        const char* name;
        juce::OSCMessage message;
        QuorvelRemoteCommand::Command command;
        std::string parameter;
        std::string values;
    };
    // The command word has to match exactly. For set, the second argument is the name if it is
    // text; for info it is so only when a third follows, so info gain leaves gain among the values
    // while info gain 1 makes it the name. A first argument that is a number is dropped, but the
    // rest are still collected.
    const Case cases[] = {
        {"no arguments", messageWith({}), QuorvelRemoteCommand::none, "", ""},
        {"get", messageWith({S("get")}), QuorvelRemoteCommand::get, "", ""},
        {"get with extra", messageWith({S("get"), 3}), QuorvelRemoteCommand::get, "", "i:3 "},
        {"set int", messageWith({S("set"), S("gain"), 12}), QuorvelRemoteCommand::set, "gain", "i:12 "},
        {"set float", messageWith({S("set"), S("gain"), 12.5f}), QuorvelRemoteCommand::set, "gain",
         "d:12.5 "},
        {"set text", messageWith({S("set"), S("name"), S("Cue")}), QuorvelRemoteCommand::set, "name",
         "s:Cue "},
        {"set without value", messageWith({S("set"), S("gain")}), QuorvelRemoteCommand::set, "gain", ""},
        {"set with two values", messageWith({S("set"), S("gain"), 1, 2.0f}), QuorvelRemoteCommand::set,
         "gain", "i:1 d:2.0 "},
        {"set skips blobs", messageWith({S("set"), S("gain"), blob, 4}), QuorvelRemoteCommand::set, "gain",
         "i:4 "},
        {"set with a number for a name", messageWith({S("set"), 5, 6}), QuorvelRemoteCommand::set, "",
         "i:5 i:6 "},
        {"info", messageWith({S("info")}), QuorvelRemoteCommand::info, "", ""},
        {"info with one word", messageWith({S("info"), S("gain")}), QuorvelRemoteCommand::info, "",
         "s:gain "},
        {"info with a name", messageWith({S("info"), S("gain"), 1}), QuorvelRemoteCommand::info, "gain",
         "i:1 "},
        {"later texts are values", messageWith({S("set"), S("name"), S("a"), S("b")}),
         QuorvelRemoteCommand::set, "name", "s:a s:b "},
        {"unknown word", messageWith({S("put"), S("gain"), 1}), QuorvelRemoteCommand::none, "",
         "s:gain i:1 "},
        {"case matters", messageWith({S("GET")}), QuorvelRemoteCommand::none, "", ""},
        {"longer word", messageWith({S("gets")}), QuorvelRemoteCommand::none, "", ""},
        {"int first", messageWith({1, S("gain")}), QuorvelRemoteCommand::none, "", "s:gain "},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QuorvelRemoteCommand command(c.message, 99);
        EXPECT_EQ(command.command, c.command);
        EXPECT_EQ(command.isValidCommand(), c.command != QuorvelRemoteCommand::none);
        EXPECT_EQ(command.parameterName, c.parameter);
        EXPECT_EQ(describe(command.values), c.values);
        // Address and node id are kept even when the command is none.
        EXPECT_EQ(command.address.toString(), "/input/analogue01");
        EXPECT_EQ(command.nodeId, 99u);
    }
}

TEST(QuorvelRemoteCommandTest, CommandTableAndTrace)
{
    // Positions are checked as well as words, so adding or reordering an entry fails here.
    ASSERT_EQ(QuorvelRemoteCommand::COMMANDS.size(), 3u);
    EXPECT_EQ(QuorvelRemoteCommand::COMMANDS[0].word, "get");
    EXPECT_EQ(QuorvelRemoteCommand::COMMANDS[1].word, "info");
    EXPECT_EQ(QuorvelRemoteCommand::COMMANDS[2].word, "set");
    EXPECT_EQ(QuorvelRemoteCommand::COMMANDS[2].command, QuorvelRemoteCommand::set);

    const QuorvelRemoteCommand set(messageWith({juce::String("set"), juce::String("gain"), 12.5f, 3}), 1);
    EXPECT_EQ(set.debugTraceMessage(), "/input/analogue01 set: param: gain 12.5 3 ");
    // x is no known word, so nothing stands before the colon, and with no name the param: part is
    // left out.
    const QuorvelRemoteCommand unknown(messageWith({juce::String("x")}), 1);
    EXPECT_EQ(unknown.debugTraceMessage(), "/input/analogue01 : ");
}

TEST(QuorvelRemoteCommandTest, FormatsAddressesWithOneNumber)
{
    // %02d pads to two digits, so 1 becomes 01 and 11 stays as it is.
    EXPECT_EQ(QuorvelRemoteCommand::string_format<int>("/input/analogue%02d", 1), "/input/analogue01");
    EXPECT_EQ(QuorvelRemoteCommand::string_format<int>("/mixer/output/mix%02d", 11), "/mixer/output/mix11");
    EXPECT_EQ(QuorvelRemoteCommand::string_format<int>("MIC %d", 123), "MIC 123");
}

/*
 * Parses an OSC message by argument position into a command, an optional parameter name and typed
 * values. The constructor does all the parsing and reports no errors: what it cannot use leaves a
 * member at its default or is left out. One table links words and commands, read forwards by the
 * constructor and backwards by debugTraceMessage().
 */
#include "network/QuorvelRemoteCommand.h"

#include <cstdio>

namespace network
{

namespace quorvel::command
{
const std::string_view get = "get";
const std::string_view set = "set";
const std::string_view info = "info";
} // namespace quorvel::command

// The words are defined above in this same file, so they are initialised before the table copies
// them.
const std::array<QuorvelRemoteCommand::CommandMapping, 3> QuorvelRemoteCommand::COMMANDS = {{
    {quorvel::command::get, QuorvelRemoteCommand::get},
    {quorvel::command::info, QuorvelRemoteCommand::info},
    {quorvel::command::set, QuorvelRemoteCommand::set},
}};

namespace
{
// Both callers ignore a false result, so an unsupported argument leaves no gap: "set", "gain", a
// blob, 5 gives values holding just 5.
bool appendValue(const juce::OSCArgument& argument, std::vector<juce::var>& values)
{
    if (argument.isInt32())
        values.emplace_back(static_cast<int>(argument.getInt32()));
    else if (argument.isFloat32())
        values.emplace_back(static_cast<double>(argument.getFloat32()));
    else if (argument.isString())
        values.emplace_back(argument.getString());
    else
        return false;
    return true;
}
} // namespace

QuorvelRemoteCommand::QuorvelRemoteCommand(const juce::OSCMessage& message, std::uint64_t senderNodeId)
    : address(message.getAddressPattern()), nodeId(senderNodeId)
{
    const auto numArguments = message.size();
    if (numArguments == 0)
        return;

    if (message[0].isString())
    {
        // The string must outlive the view below, which points into its bytes.
        const auto word = message[0].getString();
        const std::string_view text(word.toRawUTF8(), word.getNumBytesAsUTF8());
        for (const auto& mapping : COMMANDS)
            if (mapping.word == text)
                command = mapping.command;
    }

    if (numArguments > 1)
    {
        const auto& second = message[1];
        // Here set and info are the enum values. "info", "gain" has two arguments, so "gain"
        // becomes a value; "info", "gain", 1 has three, so it becomes the name. A second argument
        // that is not a string is treated as a value.
        const bool namesParameter = command == set || (command == info && numArguments >= 3);
        if (second.isString() && namesParameter)
            parameterName = second.getString().toStdString();
        else
            appendValue(second, values);
    }

    for (int i = 2; i < numArguments; ++i)
        appendValue(message[i], values);
}

juce::String QuorvelRemoteCommand::debugTraceMessage() const
{
    juce::String line = address.toString() + " ";
    if (isValidCommand())
        for (const auto& mapping : COMMANDS)
            if (mapping.command == command)
                line << juce::String(mapping.word.data(), mapping.word.size());
    line << ": ";
    if (!parameterName.empty())
        line << "param: "
             << juce::String::fromUTF8(parameterName.data(), static_cast<int>(parameterName.size())) << " ";
    for (const auto& value : values)
    {
        // A double is narrowed to float before printing, so a received float32 of 0.1 does not
        // show the extra digits of its double form.
        if (value.isString())
            line << value.toString();
        else if (value.isInt())
            line << static_cast<int>(value);
        else if (value.isDouble())
            line << juce::String(static_cast<float>(static_cast<double>(value)));
        line << " ";
    }
    return line;
}

// The first snprintf only measures, the second writes. For "/input/analogue%02d" and 1 the length
// is 17, so 18 bytes are allocated for the terminating zero and then trimmed to 17. The format
// must consume exactly one int.
template <> std::string QuorvelRemoteCommand::string_format<int>(const char* format, int value)
{
    const auto length = std::snprintf(nullptr, 0, format, value);
    if (length < 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace network

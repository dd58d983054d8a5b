#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <juce_osc/juce_osc.h>

namespace network
{

namespace quorvel::command
{
extern const std::string_view get;
extern const std::string_view set;
extern const std::string_view info;
} // namespace quorvel::command

/** One OSC request, parsed from its arguments:

        "get"                               -> get, no values
        "set", name, value...               -> set, parameter name, values
        "info"                              -> info
        "info", x                           -> info, x as a value
        "info", name, value...              -> info, parameter name, values

    A first argument that is not one of the command words (compared exactly) leaves
    the command at none. After the first argument, int32 becomes an int, float32 a
    double and string a text value; blobs are skipped. */
class QuorvelRemoteCommand
{
public:
    enum Command : std::int32_t
    {
        get = 0,
        set = 1,
        info = 2,
        none = 255
    };

    struct CommandMapping
    {
        std::string_view word;
        Command command;
    };

    static const std::array<CommandMapping, 3> COMMANDS;

    static constexpr std::uint64_t unknownNodeId = ~std::uint64_t{0};

    QuorvelRemoteCommand(const juce::OSCMessage& message, std::uint64_t senderNodeId);

    bool isValidCommand() const noexcept { return command != none; }

    /** One line: pattern, command word, parameter name and values. */
    juce::String debugTraceMessage() const;

    /** printf-style text with one int argument, e.g. string_format<int>("/input/analogue%02d", 1). */
    template <typename T> static std::string string_format(const char* format, T value);

    Command command = none;
    juce::OSCAddressPattern address;
    std::string parameterName;
    std::vector<juce::var> values;
    std::uint64_t nodeId = unknownNodeId;
};

template <> std::string QuorvelRemoteCommand::string_format<int>(const char* format, int value);

} // namespace network

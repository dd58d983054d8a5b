#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace quorvel
{

/** The bytes a second launch sends to the running instance: its command line as a 4-byte
    big-endian length and that many bytes of UTF-8 (no NUL), nothing after. The running
    instance answers one byte, `acceptedReply`, once it has taken the line. */
class HandOverMessage
{
public:
    static constexpr std::size_t headerSize = 4;
    static constexpr std::size_t maximumCommandLineSize = 64 * 1024;
    static constexpr std::uint8_t acceptedReply = 0x06;

    /** The message for a command line; false (and `bytes` untouched) when it is too long. */
    static bool encode(const juce::String& commandLine, juce::MemoryBlock& bytes);

    /** The arguments as one line, the way the framework hands the command line to `initialise`:
        joined by blanks, each one holding a blank quoted unless it already is. */
    static juce::String joinArguments(const juce::StringArray& arguments);

    /** Reads one message from a byte stream as it arrives. */
    class Decoder
    {
    public:
        enum class State
        {
            incomplete,
            complete,
            invalid
        };

        /** Takes the next bytes; anything past the end of the message makes it invalid. */
        State append(const void* data, std::size_t size);

        State getState() const { return state; }
        /** The command line, once complete. */
        juce::String getCommandLine() const;
        /** Why the bytes were refused, once invalid. */
        juce::String getProblem() const { return problem; }

    private:
        State fail(const juce::String& why);

        State state = State::incomplete;
        std::uint8_t header[headerSize]{};
        std::size_t headerBytes = 0;
        std::size_t expected = 0;
        std::size_t received = 0;
        juce::MemoryBlock payload;
        juce::String problem;
    };
};

} // namespace quorvel

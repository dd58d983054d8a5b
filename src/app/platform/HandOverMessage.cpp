/*
 * Converts a command line to a length-prefixed message and back. The length comes first in
 * big-endian order, then the UTF-8 text without a terminator. The Decoder accepts the bytes in
 * pieces of any size and keeps its place between append() calls. It moves from incomplete to
 * complete or invalid; invalid is final, while complete still turns invalid if more bytes follow.
 */
#include "app/platform/HandOverMessage.h"

#include <algorithm>
#include <cstring>

#include "utility/Utf8.h"

namespace quorvel
{

bool HandOverMessage::encode(const juce::String& commandLine, juce::MemoryBlock& bytes)
{
    const auto size = commandLine.getNumBytesAsUTF8();
    // Tested before anything is written, so on failure the caller's block is left as it was.
    if (size > maximumCommandLineSize)
        return false;

    juce::MemoryBlock message(headerSize + size);
    auto* out = static_cast<std::uint8_t*>(message.getData());
    // Highest byte first: with a four-byte header a size of 300 is written as 0, 0, 1, 44.
    for (std::size_t i = 0; i < headerSize; ++i)
        out[i] = static_cast<std::uint8_t>(size >> (8 * (headerSize - 1 - i)));
    std::memcpy(out + headerSize, commandLine.toRawUTF8(), size);
    bytes = std::move(message);
    return true;
}

juce::String HandOverMessage::joinArguments(const juce::StringArray& arguments)
{
    juce::String line;
    for (const auto& argument : arguments)
    {
        // The arguments open and my file become open "my file"; one that is already quoted is left
        // alone.
        const bool quote = argument.containsChar(' ') && !argument.isQuotedString();
        line << (quote ? argument.quoted('"') : argument) << ' ';
    }
    return line.trim();
}

HandOverMessage::Decoder::State HandOverMessage::Decoder::append(const void* data, std::size_t size)
{
    // An empty append changes nothing, and an invalid message keeps the first problem it was
    // given.
    if (state != State::incomplete)
        return size == 0 || state == State::invalid ? state : fail("bytes after the end of the message");

    auto* in = static_cast<const std::uint8_t*>(data);
    // The header itself may arrive split, so headerBytes carries over from call to call.
    while (headerBytes < headerSize && size > 0)
    {
        header[headerBytes++] = *in++;
        --size;
        if (headerBytes == headerSize)
        {
            expected = juce::ByteOrder::bigEndianInt(header);
            if (expected > maximumCommandLineSize)
                return fail("a command line of " + juce::String(static_cast<juce::uint64>(expected)) +
                            " bytes");
            // Bounded above, so the room can be taken at once and filled as the bytes come.
            payload.setSize(expected);
        }
    }
    if (headerBytes < headerSize)
        return state;

    // The message is judged before anything after it, so the reason never depends on how
    // the bytes were split as they arrived.
    const auto taken = std::min(size, expected - received);
    // With 10 bytes expected and 7 received, a piece of 5 gives 3 here, and the other 2 fail the
    // message at the end. Nothing is copied for an empty command line.
    if (taken > 0)
        std::memcpy(static_cast<std::uint8_t*>(payload.getData()) + received, in, taken);
    received += taken;
    if (received < expected)
        return state;

    // An argument can hold no NUL, and the framework's strings would silently mend bad UTF-8.
    const auto* text = static_cast<const char*>(payload.getData());
    if (expected > 0 && std::memchr(text, 0, expected) != nullptr)
        return fail("a NUL byte in the command line");
    if (expected > 0 && !utility::Utf8::isWellFormed(text, expected))
        return fail("a command line that is not UTF-8");
    state = State::complete;
    return size > taken ? fail("bytes after the end of the message") : state;
}

juce::String HandOverMessage::Decoder::getCommandLine() const
{
    // Empty text is also a valid command line, so the state has to be asked to tell the two apart.
    if (state != State::complete || payload.isEmpty())
        return {};
    return juce::String::fromUTF8(static_cast<const char*>(payload.getData()),
                                  static_cast<int>(payload.getSize()));
}

HandOverMessage::Decoder::State HandOverMessage::Decoder::fail(const juce::String& why)
{
    // Returns the new state so that append() can pass it straight on; text already received is
    // dropped.
    state = State::invalid;
    problem = why;
    payload.reset();
    return state;
}

} // namespace quorvel

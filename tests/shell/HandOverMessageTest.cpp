/*
 * Checks how a command line is packed into bytes, unpacked again and joined from separate
 * arguments. A message is a four-byte big-endian length followed by that many bytes of UTF-8.
 * Valid lines go through the encoder and back through a decoder fed in pieces of several sizes,
 * while malformed messages are put together by hand. A decoder carries its state from one append
 * to the next, so each message gets a fresh one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/platform/HandOverMessage.h"

namespace
{

using quorvel::HandOverMessage;
using State = HandOverMessage::Decoder::State;

std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return {data, data + block.getSize()};
}

// The length is written as given and not compared with the payload, which lets a test announce a
// wrong size. A length of 2 with the payload '-', 'h', 'x' gives 00 00 00 02 2d 68 78.
std::vector<std::uint8_t> withHeader(std::uint32_t length, std::vector<std::uint8_t> payload)
{
    std::vector<std::uint8_t> bytes{
        static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
        static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// The result of each append is ignored and the final state counts, so a decoder that has refused a
// message must stay invalid through the pieces that follow. A piece size of zero would loop
// forever.
State decodeInPieces(const std::vector<std::uint8_t>& bytes, size_t pieceSize,
                     HandOverMessage::Decoder& decoder)
{
    for (size_t offset = 0; offset < bytes.size(); offset += pieceSize)
        decoder.append(bytes.data() + offset, std::min(pieceSize, bytes.size() - offset));
    return decoder.getState();
}

TEST(HandOverMessage, CommandLinesSurviveTheTripWhateverPiecesTheyArriveIn)
{
    const juce::String longest =
        juce::String::repeatedString("a", static_cast<int>(HandOverMessage::maximumCommandLineSize));
    const juce::String lines[] = {"",
                                  "-hide",
                                  "-exitall",
                                  "-hide -exitall",
                                  "--preset \"/home/me/My Presets/live.xml\"",
                                  juce::String::fromUTF8("--preset /tmp/\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\x9a"),
                                  longest};

    for (const auto& line : lines)
    {
        juce::MemoryBlock encoded;
        ASSERT_TRUE(HandOverMessage::encode(line, encoded)) << line.substring(0, 40);
        const auto bytes = bytesOf(encoded);
        ASSERT_EQ(bytes.size(), HandOverMessage::headerSize + line.getNumBytesAsUTF8());

        // Pieces of 1 and 3 split the header itself. Pieces of 4097 cut the longest line, 65540
        // bytes with its header, into 15 full pieces and one of 4085.
        for (const size_t piece : {bytes.size(), size_t{1}, size_t{3}, size_t{4097}})
        {
            HandOverMessage::Decoder decoder;
            EXPECT_EQ(decodeInPieces(bytes, piece, decoder), State::complete) << piece;
            EXPECT_EQ(decoder.getCommandLine(), line) << piece;
        }
    }
}

TEST(HandOverMessage, AnOverlongCommandLineIsNotEncoded)
{
    // A refused encode must leave the caller's block as it was.
    juce::MemoryBlock encoded("untouched", 9);
    const auto tooLong =
        juce::String::repeatedString("a", static_cast<int>(HandOverMessage::maximumCommandLineSize) + 1);
    EXPECT_FALSE(HandOverMessage::encode(tooLong, encoded));
    EXPECT_EQ(encoded.toString(), "untouched");
}

TEST(HandOverMessage, MalformedBytesAreRefusedWithAReason)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::uint32_t tooLong = HandOverMessage::maximumCommandLineSize + 1;
    // The bytes c0 af would decode to 2f, a slash spelt in two bytes instead of one. Where bad
    // UTF-8 and an extra byte come together, the UTF-8 has to be the reason reported, even when
    // the extra byte arrives later. The first two cases have no payload, so the header alone must
    // be enough to refuse them.
    const Case cases[] = {
        {"length over the limit", withHeader(tooLong, {}), "65537 bytes"},
        {"length of four gigabytes", withHeader(0xffffffffu, {}), "bytes"},
        {"bytes past the end", withHeader(2, {'-', 'h', 'x'}), "after the end"},
        {"bad UTF-8 and bytes past the end", withHeader(2, {0xc0, 0xaf, 'x'}), "UTF-8"},
        {"a NUL inside", withHeader(3, {'a', 0, 'b'}), "NUL"},
        {"an overlong slash", withHeader(2, {0xc0, 0xaf}), "UTF-8"},
        {"a surrogate", withHeader(3, {0xed, 0xa0, 0x80}), "UTF-8"},
        {"a cut-off sequence", withHeader(2, {'a', 0xe2}), "UTF-8"},
        {"past U+10FFFF", withHeader(4, {0xf4, 0x90, 0x80, 0x80}), "UTF-8"},
    };

    for (const auto& c : cases)
        for (const size_t piece : {c.bytes.size(), size_t{1}})
        {
            HandOverMessage::Decoder decoder;
            EXPECT_EQ(decodeInPieces(c.bytes, piece, decoder), State::invalid)
                << c.name << ", pieces of " << piece;
            EXPECT_TRUE(decoder.getProblem().contains(c.reason)) << c.name << ": " << decoder.getProblem();
            EXPECT_EQ(decoder.getCommandLine(), "") << c.name;
        }
}

TEST(HandOverMessage, IncompleteUntilTheLastByteAndRefusesAnythingAfterIt)
{
    const auto bytes = withHeader(5, {'-', 'h', 'i', 'd', 'e'});
    HandOverMessage::Decoder decoder;
    // The condition stops one short of the end: of the nine bytes, the first eight must leave the
    // decoder waiting.
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        ASSERT_EQ(decoder.append(&bytes[i], 1), State::incomplete) << i;
    EXPECT_EQ(decoder.getCommandLine(), "");
    EXPECT_EQ(decoder.append(&bytes.back(), 1), State::complete);
    EXPECT_EQ(decoder.append(nullptr, 0), State::complete);

    const std::uint8_t more = 'x';
    // Completion is not final: one more byte makes the message invalid, and the command line must
    // then read as empty.
    EXPECT_EQ(decoder.append(&more, 1), State::invalid);
    EXPECT_EQ(decoder.getCommandLine(), "");
}

TEST(HandOverMessage, ArgumentsJoinAsTheFrameworkJoinsItsOwnCommandLine)
{
    // A blank inside an argument brings quotes, a tab does not, and quotes already there are not
    // doubled. A single empty argument gives the same line as no arguments.
    const struct
    {
        juce::StringArray arguments;
        juce::String line;
    } cases[] = {
        {{}, ""},
        {{"-hide"}, "-hide"},
        {{"-hide", "-exitall"}, "-hide -exitall"},
        {{""}, ""},
        {{"--preset", "/tmp/my presets/a.xml"}, "--preset \"/tmp/my presets/a.xml\""},
        {{"\"already quoted\""}, "\"already quoted\""},
        {{"tab\there"}, "tab\there"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(HandOverMessage::joinArguments(c.arguments), c.line) << c.arguments.joinIntoString("|");
}

} // namespace

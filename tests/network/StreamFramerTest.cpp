/*
 * Checks how a byte stream is cut into frames and how a payload is taken out of a frame's body. A
 * frame is a magic number and a body size, both little-endian and four bytes long, then the body;
 * the body opens with an eight-byte big-endian header of its own, before the payload. The helpers
 * build good and bad frames, feed them to one framer in pieces and collect the bodies together
 * with the last status.
 */
#include <gtest/gtest.h>

#include "NetworkTestPeers.h"
#include "network/StreamFramer.h"

using nettest::Bytes;
using network::StreamFramer;

namespace
{

// "/input" with the one string argument "get", as OSC puts it on the wire.
const Bytes inputGetPayload = {'/', 'i', 'n', 'p', 'u', 't', 0, 0, ',', 's', 0, 0, 'g', 'e', 't', 0};

// Uses the framer's own writer, whose exact bytes are pinned by FramedInputGetMatchesTheWire; the
// other tests build on that.
Bytes frameOf(const Bytes& payload)
{
    Bytes frame;
    StreamFramer::appendFrame(payload.data(), payload.size(), frame);
    return frame;
}

// Writes the size as given, whatever the body's real length, so a header can claim more than
// follows. Low byte first: 65536 becomes 0, 0, 1, 0.
Bytes rawFrame(std::uint32_t magic, std::uint32_t bodySize, const Bytes& body)
{
    Bytes frame;
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<std::uint8_t>(magic >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<std::uint8_t>(bodySize >> (8 * i)));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

struct Collected
{
    std::vector<Bytes> bodies;
    StreamFramer::Status status = StreamFramer::Status::ok;
};

// Keeps one framer for the whole stream, so partial headers and bodies must survive between calls.
// The status is that of the last feed only. The chunk size must not be zero, or the loop would
// never advance.
Collected feedInChunks(const Bytes& stream, std::size_t chunkSize)
{
    StreamFramer framer;
    Collected result;
    for (std::size_t offset = 0; offset < stream.size(); offset += chunkSize)
    {
        const auto count = std::min(chunkSize, stream.size() - offset);
        result.status = framer.feed(stream.data() + offset, count,
                                    [&](const std::uint8_t* body, std::size_t size)
                                    { result.bodies.emplace_back(body, body + size); });
    }
    return result;
}

TEST(StreamFramer, FramedInputGetMatchesTheWire)
{
    // The frame's size field is 24, the 8-byte message header plus the 16-byte payload; the
    // message header's length is 16, the payload alone.
    const Bytes expected = {0x5B, 0x3E, 0,   0,   24,  0,   0, 0, 0,   0,   0, 16, 0,   0,   0x3E, 0x5B,
                            '/',  'i',  'n', 'p', 'u', 't', 0, 0, ',', 's', 0, 0,  'g', 'e', 't',  0};
    EXPECT_EQ(frameOf(inputGetPayload), expected);
}

TEST(StreamFramer, DeliversTheSameFramesWhateverTheChunkSize)
{
    Bytes stream;
    const auto a = frameOf(inputGetPayload);
    const auto b = frameOf(Bytes(300, 0xAB));
    const auto empty = rawFrame(StreamFramer::magicNumber, 0, {}); // skipped: no body
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), empty.begin(), empty.end());
    stream.insert(stream.end(), b.begin(), b.end());

    // The stream is 32 + 8 + 316 = 356 bytes, so the sizes run from one byte at a time, splitting
    // every header, to all of it in one call.
    for (const std::size_t chunk : {1u, 3u, 7u, 8u, 16u, 100u, 4096u})
    {
        SCOPED_TRACE(chunk);
        const auto collected = feedInChunks(stream, chunk);
        EXPECT_EQ(collected.status, StreamFramer::Status::ok);
        ASSERT_EQ(collected.bodies.size(), 2u);
        // Drops the 8-byte frame header; what is delivered still begins with the message header.
        EXPECT_EQ(collected.bodies[0], Bytes(a.begin() + 8, a.end()));
        EXPECT_EQ(collected.bodies[1], Bytes(b.begin() + 8, b.end()));
    }
}

TEST(StreamFramer, OversizedBodyIsSkippedAndTheNextFrameDelivered)
{
    Bytes stream = rawFrame(StreamFramer::magicNumber, 65536, Bytes(65536, 0x11));
    const auto next = frameOf(inputGetPayload);
    stream.insert(stream.end(), next.begin(), next.end());

    // Skipping the 65544-byte frame spans 14 calls, so the framer must remember how much is left
    // to drop.
    const auto collected = feedInChunks(stream, 5000);
    EXPECT_EQ(collected.status, StreamFramer::Status::ok);
    ASSERT_EQ(collected.bodies.size(), 1u);
    EXPECT_EQ(collected.bodies[0], Bytes(next.begin() + 8, next.end()));
}

TEST(StreamFramer, BrokenStreamsEndWithAnError)
{
    struct Case
    {
        const char* what;
        Bytes stream;
        StreamFramer::Status status;
    };
    // The big-endian case puts the bytes in the order the message header uses, which a frame
    // header must not. The two size cases have no such body behind them, so the error has to come
    // from the header alone.
    const Case cases[] = {
        {"wrong magic number", rawFrame(0x3E5C, 4, {1, 2, 3, 4}), StreamFramer::Status::wrongMagicNumber},
        {"magic number big-endian", rawFrame(0x5B3E0000, 4, {1, 2, 3, 4}),
         StreamFramer::Status::wrongMagicNumber},
        {"16 MiB body", rawFrame(StreamFramer::magicNumber, 16u << 20, {}),
         StreamFramer::Status::frameTooLarge},
        {"largest size", rawFrame(StreamFramer::magicNumber, 0xffffffffu, {}),
         StreamFramer::Status::frameTooLarge},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto stream = c.stream;
        // A good frame follows the broken one. It must not be delivered, and the later calls that
        // carry it must still return the error.
        const auto good = frameOf(inputGetPayload);
        stream.insert(stream.end(), good.begin(), good.end());
        const auto collected = feedInChunks(stream, 3);
        EXPECT_EQ(collected.status, c.status);
        EXPECT_TRUE(collected.bodies.empty());
    }
}

TEST(StreamFramer, PayloadNeedsTheWholeMessageHeader)
{
    const std::uint8_t body[12] = {0, 0, 0, 99, 0, 0, 0, 1, 'a', 'b', 'c', 'd'};
    const std::uint8_t* payload = nullptr;
    // Preset to a wrong value, so the 0 expected for a bare header shows that the call wrote it.
    std::size_t size = 99;

    EXPECT_FALSE(StreamFramer::getPayload(body, 7, payload, size));
    ASSERT_TRUE(StreamFramer::getPayload(body, 8, payload, size));
    EXPECT_EQ(size, 0u);
    // The header's own length and magic number are not checked.
    ASSERT_TRUE(StreamFramer::getPayload(body, 12, payload, size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(payload[0], 'a');
}

} // namespace

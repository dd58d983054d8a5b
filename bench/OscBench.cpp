/*
 * Times the encoding and decoding of OSC messages, alone and in a bundle of eight, and the
 * matching of address patterns. The helpers build the same "set" messages for both directions, so
 * the encode and decode figures cover equal work. The decoding benchmarks serialise their input
 * once before the timed loop, while the encoding ones keep the message and the buffer outside it
 * and time the writing. The two matcher benchmarks set a star pattern that must fail beside an
 * ordinary one that succeeds.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include <juce_osc/juce_osc.h>

#include "network/NetworkMessage.h"
#include "network/NetworkStream.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"
#include "network/QuorvelOSCOutputStream.h"
#include "network/QuorvelOSCPatternMatcher.h"

namespace
{

// The input counts from zero and the address from one, so 0 gives "/input/analogue01". Two digits
// keep the addresses of inputs 0 to 98 equally long, so the eight messages of a bundle have one
// size.
network::QuorvelOSCMessage typicalSet(int input)
{
    network::QuorvelOSCMessage message(
        juce::OSCAddressPattern(juce::String::formatted("/input/analogue%02d", input + 1)), "set", "gain");
    message.addValue(12.5);
    return message;
}

std::vector<std::uint8_t> encodeSet(int input)
{
    network::NetworkMessage buffer(65000);
    auto stream = network::NetworkStream::forWriting(buffer);
    typicalSet(input).serialise(stream);
    // Copies the written part out, so the result outlives the local 65000-byte buffer.
    return {buffer.getData(), buffer.getData() + stream.getTotalSize()};
}

/** "#bundle", a time tag, then eight "set" messages each behind its size. */
std::size_t writeBundleOfEight(network::NetworkStream& stream,
                               const std::vector<network::QuorvelOSCMessage>& messages)
{
    network::QuorvelOSCOutputStream writer(stream);
    writer.writeString("#bundle");
    // These two words are the 64-bit time tag, high word first; the value 1 is OSC's mark for
    // "immediately".
    writer.writeInt32(0);
    writer.writeInt32(1);
    for (const auto& message : messages)
    {
        // The size comes first, so the message is written after a placeholder and the size patched in.
        const auto sizeAt = stream.getTotalSize();
        writer.writeInt32(0);
        message.serialise(stream);
        // The size leaves out its own 4 bytes. A 44-byte message is stored big-endian as 00 00 00
        // 2C, and the whole bundle takes 16 + 8 * (4 + 44) = 400 bytes.
        const auto size = static_cast<std::uint32_t>(stream.getTotalSize() - sizeAt - 4);
        auto* start = const_cast<std::uint8_t*>(stream.getBufferStart()) + sizeAt;
        start[0] = static_cast<std::uint8_t>(size >> 24);
        start[1] = static_cast<std::uint8_t>(size >> 16);
        start[2] = static_cast<std::uint8_t>(size >> 8);
        start[3] = static_cast<std::uint8_t>(size);
    }
    return stream.getTotalSize();
}

std::vector<network::QuorvelOSCMessage> eightSets()
{
    std::vector<network::QuorvelOSCMessage> messages;
    for (int i = 0; i < 8; ++i)
        messages.push_back(typicalSet(i));
    return messages;
}

} // namespace

// A remote "set" of one input's gain, 44 bytes, read as the receiver reads it.
static void BM_OscDecodeSet(benchmark::State& state)
{
    const auto bytes = encodeSet(0);
    for (auto _ : state)
    {
        network::QuorvelOSCInputStream input(bytes.data(), bytes.size());
        auto element = input.readElementWithKnownSize(bytes.size());
        benchmark::DoNotOptimize(&element);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_OscDecodeSet);

// The same message written into a send buffer, as the sender does for every update.
static void BM_OscEncodeSet(benchmark::State& state)
{
    const auto message = typicalSet(0);
    network::NetworkMessage buffer(65000);
    for (auto _ : state)
    {
        // The buffer is reused but the stream is new each round, since writes to one stream follow
        // on from each other and would run through the buffer.
        auto stream = network::NetworkStream::forWriting(buffer);
        message.serialise(stream);
        benchmark::DoNotOptimize(buffer.getData());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OscEncodeSet);

// A bundle of eight "set" messages, one tick's worth of updates.
static void BM_OscDecodeBundleOfEight(benchmark::State& state)
{
    network::NetworkMessage buffer(65000);
    auto stream = network::NetworkStream::forWriting(buffer);
    // Encoded once, ahead of the timer, so the loop measures reading alone.
    const auto size = writeBundleOfEight(stream, eightSets());

    for (auto _ : state)
    {
        network::QuorvelOSCInputStream input(buffer.getData(), size);
        auto element = input.readElementWithKnownSize(size);
        benchmark::DoNotOptimize(&element);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_OscDecodeBundleOfEight);

// A round covers the header, eight serialisations and the patching of their sizes, but not the
// building of the messages.
static void BM_OscEncodeBundleOfEight(benchmark::State& state)
{
    const auto messages = eightSets();
    network::NetworkMessage buffer(65000);
    for (auto _ : state)
    {
        auto stream = network::NetworkStream::forWriting(buffer);
        benchmark::DoNotOptimize(writeBundleOfEight(stream, messages));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OscEncodeBundleOfEight);

// A hostile pattern of 60 stars against a model address, which backtracking matchers take exponential time
// for.
static void BM_OscMatchSixtyStars(benchmark::State& state)
{
    // The final x occurs in neither address, so both matches must fail, and a backtracking matcher
    // would try every way of sharing the text among the stars first. One round covers both calls,
    // against 17 and 61 characters.
    const auto pattern = "/" + juce::String::repeatedString("*", 60) + "x";
    const juce::String address = "/input/analogue01";
    const auto longAddress = "/" + juce::String::repeatedString("a", 60);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(network::QuorvelOSCPatternMatcher::matches(pattern, address));
        benchmark::DoNotOptimize(network::QuorvelOSCPatternMatcher::matches(pattern, longAddress));
    }
}
BENCHMARK(BM_OscMatchSixtyStars);

static void BM_OscMatchTypicalPattern(benchmark::State& state)
{
    // The ? stands for the single character 7, so this match succeeds.
    const juce::String pattern = "/input/analogue0?";
    const juce::String address = "/input/analogue07";
    for (auto _ : state)
        benchmark::DoNotOptimize(network::QuorvelOSCPatternMatcher::matches(pattern, address));
}
BENCHMARK(BM_OscMatchTypicalPattern);

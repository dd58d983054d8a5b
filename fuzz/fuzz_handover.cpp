// The bytes of one hand-over connection, exactly as a second launch (or anyone of the same
// user) would send them, fed to the decoder whole and in chunks whose sizes come from a hash of
// the input. The outcome must not depend on the chunks, and an accepted message must be the
// very encoding of the command line it gave.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/platform/HandOverMessage.h"
#include "support/ChunkSchedule.h"

namespace
{

using quorvel::HandOverMessage;

HandOverMessage::Decoder feed(const uint8_t* data, size_t size, std::uint64_t seed)
{
    HandOverMessage::Decoder decoder;
    zeltest::ChunkSchedule(seed, 7).cut(data, size,
                                        [&](const uint8_t* piece, size_t n) { decoder.append(piece, n); });
    return decoder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto whole = feed(data, size, 0);
    const auto chunks = feed(data, size, zeltest::ChunkSchedule::seedOf(data, size));
    if (whole.getState() != chunks.getState() || whole.getCommandLine() != chunks.getCommandLine() ||
        whole.getProblem() != chunks.getProblem())
        __builtin_trap();

    if (whole.getState() == HandOverMessage::Decoder::State::complete)
    {
        juce::MemoryBlock encoded;
        if (!HandOverMessage::encode(whole.getCommandLine(), encoded) || encoded.getSize() != size ||
            std::memcmp(encoded.getData(), data, size) != 0)
            __builtin_trap();
    }
    else if (whole.getCommandLine().isNotEmpty())
        __builtin_trap();

    return 0;
}

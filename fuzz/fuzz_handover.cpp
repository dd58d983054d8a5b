// The bytes of one hand-over connection, exactly as a second launch (or anyone of the same
// user) would send them, fed to the decoder whole and in chunks whose sizes come from a hash of
// the input. The outcome must not depend on the chunks, and an accepted message must be the
// very encoding of the command line it gave.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/platform/HandOverMessage.h"

namespace
{

using quorvel::HandOverMessage;

HandOverMessage::Decoder feed(const uint8_t* data, size_t size, std::uint64_t seed)
{
    HandOverMessage::Decoder decoder;
    std::uint64_t state = seed;
    size_t offset = 0;
    while (offset < size)
    {
        size_t chunk = size - offset;
        if (seed != 0)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const auto r = static_cast<size_t>(state >> 33);
            chunk = (r & 3) == 0 ? 1 + r % 70000 : 1 + r % 7;
            chunk = chunk < size - offset ? chunk : size - offset;
        }
        decoder.append(data + offset, chunk);
        offset += chunk;
    }
    return decoder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;

    const auto whole = feed(data, size, 0);
    const auto chunks = feed(data, size, hash | 1);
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

#pragma once

// The pieces a fuzz target cuts one input into before it feeds them to a decoder. They follow
// from the input's bytes alone, so a saved input replays in the same pieces and no input byte is
// spent on choosing them. Header only: the fuzz targets do not link the test support.

#include <cstddef>
#include <cstdint>

namespace zeltest
{

/** Seed 0 hands the whole input over at once. Any other seed drives a 64-bit LCG: a quarter of
    the pieces are large (up to 70000 bytes), the rest small (1 to smallChunkModulus bytes), so
    headers and bodies split everywhere. */
class ChunkSchedule
{
public:
    ChunkSchedule(std::uint64_t seed_, std::size_t smallChunkModulus_)
        : seed(seed_), state(seed_), smallChunkModulus(smallChunkModulus_)
    {
    }

    /** The input's own seed: its FNV-1a hash, made odd so it is never the whole-input seed. */
    static std::uint64_t seedOf(const std::uint8_t* data, std::size_t size)
    {
        std::uint64_t hash = 1469598103934665603ull;
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;
        return hash | 1;
    }

    /** The next piece's size, at most `remaining`. */
    std::size_t next(std::size_t remaining)
    {
        if (seed == 0)
            return remaining;
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto r = static_cast<std::size_t>(state >> 33);
        const std::size_t chunk = (r & 3) == 0 ? 1 + r % 70000 : 1 + r % smallChunkModulus;
        return chunk < remaining ? chunk : remaining;
    }

    /** Hands the bytes to take(pointer, size) in order, one piece at a time. */
    template <typename Take> void cut(const std::uint8_t* data, std::size_t size, Take&& take)
    {
        for (std::size_t offset = 0; offset < size;)
        {
            const auto chunk = next(size - offset);
            take(data + offset, chunk);
            offset += chunk;
        }
    }

private:
    const std::uint64_t seed;
    std::uint64_t state;
    const std::size_t smallChunkModulus;
};

} // namespace zeltest

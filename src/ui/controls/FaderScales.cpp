/*
 * Builds both decibel tables at compile time from runs of evenly spaced steps, next to the
 * hand-written label positions and texts. The static_asserts pin the entries other code may index
 * by number.
 */
#include "ui/controls/FaderScales.h"

#include <cstddef>

namespace FaderScales
{

namespace
{

/** Appends first, first + step, ... up to last, all in hundredths of a decibel so that every
    entry is the double nearest its decimal value. */
template <std::size_t size>
constexpr std::size_t appendSteps(std::array<double, size>& table, std::size_t at, int first, int last,
                                  int step)
{
    // The last value is included, so a run adds (last - first) / step + 1 entries: -12800 to -5000
    // by 600 gives 14.
    for (int hundredths = first; hundredths <= last; hundredths += step)
        table[at++] = hundredths / 100.0;
    return at;
}

constexpr std::array<double, 179> makeLongFaderScale()
{
    std::array<double, 179> table{};
    std::size_t at = 0;
    at = appendSteps(table, at, -12800, -5000, 600);
    at = appendSteps(table, at, -4900, -4000, 100);
    at = appendSteps(table, at, -3950, -2000, 50);
    at = appendSteps(table, at, -1975, -500, 25);
    at = appendSteps(table, at, -480, 600, 20);
    // The runs add 14 + 10 + 40 + 60 + 55 = 179 entries. A run changed to give fewer returns the
    // zeroed table, which the static_assert on entry 0 rejects.
    return at == table.size() ? table : std::array<double, 179>{};
}

constexpr std::array<double, 68> makeCueVolumeScale()
{
    std::array<double, 68> table{};
    std::size_t at = 0;
    table[at++] = -128.0;
    at = appendSteps(table, at, -6000, -4000, 400);
    at = appendSteps(table, at, -3800, -2400, 200);
    at = appendSteps(table, at, -2300, -1900, 100);
    // These 18 entries bring the count to 38; the 30 thirds below complete 68.
    at = appendSteps(table, at, -1850, -1000, 50);
    // Thirds of a decibel, written with two decimals cut toward zero: -9.66, -9.33, -9, ...
    for (int thirds = -29; thirds <= 0; ++thirds)
        table[at++] = (thirds * 100 / 3) / 100.0;
    return at == table.size() ? table : std::array<double, 68>{};
}

} // namespace

constexpr std::array<double, 179> longFaderScale = makeLongFaderScale();
constexpr std::array<double, 68> cueVolumeScale = makeCueVolumeScale();

static_assert(longFaderScale[0] == -128.0 && longFaderScale[148] == 0.0 && longFaderScale[178] == 6.0);
static_assert(cueVolumeScale[0] == -128.0 && cueVolumeScale[67] == 0.0);

// Each is index / 178 to three decimals: 0 dB at index 148 gives 0.831. Changing longFaderScale
// means recomputing these.
constexpr std::array<float, 10> markers{1.0f,   0.831f, 0.691f, 0.579f, 0.466f,
                                        0.354f, 0.242f, 0.129f, 0.073f, 0.0f};

constexpr std::array<const char*, 9> markerText{"+6", "0", "-5", "10", "15", "20", "30", "40", "50"};

} // namespace FaderScales

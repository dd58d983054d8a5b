#pragma once

#include <array>

/** The decibel tables behind the channel faders and the labels of their scale. */
namespace FaderScales
{

/** The channel fader's travel, bottom to top: coarse near off, fine around unity gain.
    Index 0 is -128 dB (off), index 148 is 0 dB, index 178 is +6 dB. */
extern const std::array<double, 179> longFaderScale;

/** A cue-volume travel from -128 to 0 dB, ending in thirds of a decibel. */
extern const std::array<double, 68> cueVolumeScale;

/** Where the scale labels sit, as fader travel (1 top, 0 bottom), top to bottom: the positions of
    +6, 0, -5, -10, -15, -20, -30, -40, -50 and -128 dB on longFaderScale. */
extern const std::array<float, 10> markers;

/** The labels of the first nine markers; the look-and-feel marks the last one (off) itself. */
extern const std::array<const char*, 9> markerText;

} // namespace FaderScales

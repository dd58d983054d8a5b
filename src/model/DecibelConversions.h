#pragma once

#include <cstddef>
#include <cstdint>

/** Conversions between decibels, linear gain and the device's 16-bit meter words. */
class DecibelConversions
{
public:
    static constexpr double minimumDB = -128.0;
    static constexpr double fullScaleMeterWord = 65535.0;
    /** Meters are shown up to this, in dB. */
    static constexpr double maximumMeterDB = 1.0;

    /** A meter word of 65535 is 0 dB; 0 (or anything not above it) is -128 dB. */
    static double meterIntToDB(int meterWord);

    /** A level clamped to what the meters show, -128..+1 dB. */
    static double clampToMeterRange(double levelDB);

    /** The shown level of meter i in a block of little-endian 16-bit meter words as the
        device's MEM reads return them; bytes past the block's end count as 0. */
    static double meterLevelDB(const std::uint8_t* block, std::size_t blockSize, std::size_t index);

    /** dB to linear gain. */
    static double DBToMult(double dB);

    /** Linear gain to dB, never below -128; a gain that is not above 0 (or NaN) is -128 dB. */
    static double multToDB(double gain);

    DecibelConversions() = delete;
};

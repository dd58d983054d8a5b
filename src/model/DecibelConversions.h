#pragma once

/** Conversions between decibels, linear gain and the device's 16-bit meter words. */
class DecibelConversions
{
public:
    static constexpr double minimumDB = -128.0;
    static constexpr double fullScaleMeterWord = 65535.0;

    /** A meter word of 65535 is 0 dB; 0 (or anything not above it) is -128 dB. */
    static double meterIntToDB(int meterWord);

    /** dB to linear gain. */
    static double DBToMult(double dB);

    /** Linear gain to dB, never below -128; a gain that is not above 0 (or NaN) is -128 dB. */
    static double multToDB(double gain);

    DecibelConversions() = delete;
};

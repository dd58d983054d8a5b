/*
 * Checks the conversions between linear values and decibels against known figures. Meter words and
 * read blocks go one way only, while gain factors are converted in both directions and checked for
 * a round trip. Input with no usable logarithm, and a level too low to show, must come out as
 * exactly -128 dB and not as NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/DecibelConversions.h"

TEST(DecibelConversions, MeterWordsAtTheEdges)
{
    struct Case
    {
        int word;
        double dB;
        double tolerance;
    };
    // Full scale is 65535, so a positive word gives 20 * log10(word / 65535): 32768 comes to
    // -6.0204 and 1 to -96.33. Rows with tolerance 0.0 accept nothing but exactly -128.
    const Case cases[] = {
        {65535, 0.0, 1e-12}, {32768, -6.0204, 1e-4}, {6554, -20.0, 1e-3},   {1, -96.33, 1e-2},
        {0, -128.0, 0.0},    {-1, -128.0, 0.0},      {-65535, -128.0, 0.0},
    };
    for (const auto& c : cases)
    {
        const double dB = DecibelConversions::meterIntToDB(c.word);
        EXPECT_NEAR(dB, c.dB, c.tolerance) << "word " << c.word;
        EXPECT_FALSE(std::isnan(dB)) << "word " << c.word;
    }
}

TEST(DecibelConversions, MeterLevelsFromAReadBlock)
{
    // Little-endian words: full scale, half scale, silence, then a block cut inside the fourth word.
    const std::uint8_t block[] = {0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0xFF};
    EXPECT_NEAR(DecibelConversions::meterLevelDB(block, sizeof(block), 0), 0.0, 1e-12);
    EXPECT_NEAR(DecibelConversions::meterLevelDB(block, sizeof(block), 1), -6.0204, 1e-4);
    EXPECT_EQ(DecibelConversions::meterLevelDB(block, sizeof(block), 2), -128.0);
    // The fourth word's high byte is missing and counts as 0; the fifth lies wholly past the end.
    EXPECT_NEAR(DecibelConversions::meterLevelDB(block, sizeof(block), 3), -48.199, 1e-3);
    EXPECT_EQ(DecibelConversions::meterLevelDB(block, sizeof(block), 4), -128.0);

    EXPECT_EQ(DecibelConversions::clampToMeterRange(3.0), 1.0);
    EXPECT_EQ(DecibelConversions::clampToMeterRange(-200.0), -128.0);
}

TEST(DecibelConversions, GainToDecibelsNeverAnswersNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e-300 has a finite level, -6000 dB; it shows that the floor also holds for tiny positive
    // gains.
    const double cases[] = {0.0, -0.0, -1.0, -1e300, nan, 1e-300};
    for (double gain : cases)
        EXPECT_EQ(DecibelConversions::multToDB(gain), -128.0) << "gain " << gain;

    EXPECT_DOUBLE_EQ(DecibelConversions::multToDB(1.0), 0.0);
    EXPECT_NEAR(DecibelConversions::multToDB(0.5), -6.0206, 1e-4);
    EXPECT_NEAR(DecibelConversions::multToDB(2.0), 6.0206, 1e-4);
}

TEST(DecibelConversions, DecibelsToGainRoundTrips)
{
    // -127.0 lies just above the -128 dB floor; a level below the floor would come back as -128
    // and break the round trip.
    for (double dB : {-127.0, -60.0, -6.0, 0.0, 6.0})
        EXPECT_NEAR(DecibelConversions::multToDB(DecibelConversions::DBToMult(dB)), dB, 1e-9);
    EXPECT_DOUBLE_EQ(DecibelConversions::DBToMult(0.0), 1.0);
    EXPECT_NEAR(DecibelConversions::DBToMult(-20.0), 0.1, 1e-15);
}

#include "model/DecibelConversions.h"

#include <algorithm>
#include <cmath>

double DecibelConversions::meterIntToDB(int meterWord)
{
    return multToDB(meterWord / fullScaleMeterWord);
}

double DecibelConversions::clampToMeterRange(double levelDB)
{
    return std::clamp(levelDB, minimumDB, maximumMeterDB);
}

double DecibelConversions::meterLevelDB(const std::uint8_t* block, std::size_t blockSize, std::size_t index)
{
    const auto byte = [block, blockSize](std::size_t at)
    {
        return at < blockSize ? static_cast<int>(block[at]) : 0;
    };
    return clampToMeterRange(meterIntToDB(byte(2 * index) | (byte(2 * index + 1) << 8)));
}

double DecibelConversions::DBToMult(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

double DecibelConversions::multToDB(double gain)
{
    // log10 of 0 is -inf and of a negative value NaN, which no max() turns back into a level.
    if (!(gain > 0.0))
        return minimumDB;
    return std::max(20.0 * std::log10(gain), minimumDB);
}

#include "model/DecibelConversions.h"

#include <algorithm>
#include <cmath>

double DecibelConversions::meterIntToDB(int meterWord)
{
    return multToDB(meterWord / fullScaleMeterWord);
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

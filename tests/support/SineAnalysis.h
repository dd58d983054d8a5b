#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <juce_core/juce_core.h>

namespace zeltest
{

/** How cleanly a recording carries a test sound card's sine. */
struct SineReport
{
    int start = -1;       // first sample of audible sine
    int firstFault = -1;  // first click or gap after settling, -1 for none
    double frequency = 0; // measured after settling
    float peak = 0;       // largest magnitude after settling
};

/** Finds where the sine starts at or after `from`, then checks that after `settleSeconds` it
    runs without clicks or gaps, and measures its frequency and peak. */
inline SineReport analyseSine(const std::vector<float>& y, double rate, int from, double settleSeconds,
                              double frequency, float amplitude)
{
    SineReport report;
    for (int i = std::max(0, from); i < (int)y.size() && report.start < 0; ++i)
        if (std::abs(y[(size_t)i]) > 0.1f)
            report.start = i;
    if (report.start < 0)
        return report;

    const int begin = report.start + (int)(settleSeconds * rate);
    const double twoCos = 2.0 * std::cos(juce::MathConstants<double>::twoPi * frequency / rate);
    const int period = (int)std::ceil(rate / frequency);
    int lastLoud = begin, crossings = 0;
    for (int n = begin + 1; n + 1 < (int)y.size(); ++n)
    {
        const double prev = y[(size_t)n - 1], here = y[(size_t)n], next = y[(size_t)n + 1];
        report.peak = std::max(report.peak, (float)std::abs(here));
        if (std::abs(here) > 0.25)
            lastLoud = n;
        // A clean sine predicts each sample from the two before it; a click or a
        // dropped block breaks the prediction, and a gap leaves a quiet stretch.
        const bool click = std::abs(next + prev - twoCos * here) > 0.06 * amplitude;
        if (report.firstFault < 0 && (click || n - lastLoud > period))
            report.firstFault = n;
        if (prev < 0.0 && here >= 0.0)
            ++crossings;
    }
    report.frequency = crossings * rate / (double)std::max(1, (int)y.size() - begin);
    return report;
}

} // namespace zeltest

#pragma once

#include <vector>

#include <juce_core/juce_core.h>

namespace UacLib
{

class UsbAudioDevice;

/** The host side of the interface's clock: the operating system's audio device
    that stands for a UsbAudioDevice. Results: 0 success, 2 failure. */
class ClockManagerImplBase
{
public:
    /** One range of nominal sample rates a host device offers, in Hz. */
    struct NominalRateRange
    {
        double minimum = 0.0;
        double maximum = 0.0;

        bool operator==(const NominalRateRange& o) const
        {
            return minimum == o.minimum && maximum == o.maximum;
        }
    };

    virtual ~ClockManagerImplBase() = default;

    /** Selects the host device's clock source with exactly that name. */
    virtual int setClockSource(UsbAudioDevice* device, const juce::String& name) = 0;
    /** Sets the host device's nominal rate; 2 when the rate is not one it offers. */
    virtual int setSampleRate(UsbAudioDevice* device, unsigned int rateHz) = 0;
    /** The host device's current rate in whole Hz; rateHz is left alone on failure. */
    virtual int getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const = 0;

    /** A rate is offered when it equals the minimum of one of the ranges exactly. */
    static bool isNominalRate(unsigned int rateHz, const std::vector<NominalRateRange>& ranges)
    {
        for (const auto& range : ranges)
            if (range.minimum == static_cast<double>(rateHz))
                return true;
        return false;
    }
};

} // namespace UacLib

#pragma once

#include <vector>

#include "usb_device/PollingTimer.h"
#include "usb_device/UacStateSynchroniserHandler.h"
#include "usb_device/UacUnitBase.h"
#include "utility/ListenerArray.h"

namespace UacLib
{

/** A clock source entity (internal clock or a digital input): keeps the last
    known sample rate and validity, refreshes them when the state word names
    them or on each polling call, and tells its listeners. */
class UacClockSource : public UacUnitBase, public UacStateSynchroniserHandler, public PollingTimer::Listener
{
public:
    enum Type : uint8_t
    {
        external = 0,
        internalFixed = 1,
        internalVariable = 2,
        internalProgrammable = 3
    };

    /** Masks of the controls' two-bit fields in bmControls. */
    enum Control : uint32_t
    {
        clockFrequency = 0x03,
        clockValidity = 0x0C
    };

    /** Control selectors on channel 0. */
    enum Selector : uint8_t
    {
        samplingFrequencySelector = 1,
        clockValiditySelector = 2,
        clockCorrectionSelector = 0xFF
    };

    struct RateRange
    {
        uint32_t minimum = 0;
        uint32_t maximum = 0;
        uint32_t resolution = 0;

        bool operator==(const RateRange& o) const
        {
            return minimum == o.minimum && maximum == o.maximum && resolution == o.resolution;
        }
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sampleRateChanged(UacClockSource* source) = 0;
        virtual void validityChanged(UacClockSource* source) = 0;
    };

    using UacUnitBase::UacUnitBase;

    uint8_t getClockType() const { return byteAt(4) & 0x03; }
    bool getSyncdToStartOfFrame() const { return (byteAt(4) & 0x04) != 0; }
    bool getControlIsPresent(Control control) const { return controlIsPresent(byteAt(5), control); }
    bool getControlIsWritable(Control control) const { return controlIsWritable(byteAt(5), control); }
    /** "EXTERNAL" also when the descriptor is too short to hold the type. */
    juce::String getClockTypeString() const { return clockTypeToString(getClockType()); }
    static juce::String clockTypeToString(uint8_t type);

    void uacControlUpdated(const UacUnitControlId& id) override;
    void pollingTimerCallback() override;

    /** The cached values; no request. Result 0. */
    int getSampleRate(int& rateHz) const;
    int getValidity(bool& valid) const;

    /** Not supported on the device: the host's rate is set through the clock manager. Returns 7. */
    int setSampleRate(int rateHz);

    /** The vendor clock correction: SET CUR on selector 0xFF, 4 bytes. */
    int setClockCorrection(float correction);
    int setClockCorrectionCount(int count);

    /** GET RANGE of the sampling frequency. On success the cache and rates hold
        every subrange the device sent; on failure both are left alone. */
    int getSupportedSampleRates(std::vector<RateRange>& rates);

    /** Appends the listener unless present, then (also when present) tells it the
        current rate and validity. Null is ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

private:
    void notifySampleRate();
    void notifyValidity();

    utility::ListenerArray<Listener> listeners;
    int sampleRate = 0;
    bool valid = false;
    std::vector<RateRange> supportedRates;
};

} // namespace UacLib

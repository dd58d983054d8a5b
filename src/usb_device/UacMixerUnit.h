#pragma once

#include "usb_device/UacAudioDestinationMultipleSources.h"

namespace UacLib
{

/** A mixer unit: one crosspoint level from every input channel to every output channel. */
class UacMixerUnit : public UacAudioDestinationMultipleSources
{
public:
    enum Control : uint32_t
    {
        cluster = 0x03,
        underflow = 0x0C,
        overflow = 0x30
    };

    static constexpr uint8_t mixerControl = 1;

    using UacAudioDestinationMultipleSources::UacAudioDestinationMultipleSources;

    uint32_t getNumOutputChannels() const override { return byteAt(5 + getNumSources()); }
    uint32_t numSourceDataIndex() const override { return 4; }
    uint32_t sourceIdDataIndex() const override { return 5; }

    uint32_t getChannelConfig() const { return dwordAt(6 + getNumSources()); }
    /** Bytes of bmMixerControls; 0 when the descriptor is too short to hold any. */
    uint32_t getBMMixerControlLength() const;
    /** Bit k of bmMixerControls, counted from the most significant bit of each byte. */
    bool getMixerControlIsWritable(uint32_t k) const;
    /** Tests bit (a × b) modulo 256. */
    bool getMixerControlIsWritable(uint32_t a, uint32_t b) const
    {
        return getMixerControlIsWritable((a * b) % 256);
    }
    bool getControlIsPresent(Control control) const { return controlIsPresent(controlsByte(), control); }
    bool getControlIsWritable(Control control) const { return controlIsWritable(controlsByte(), control); }

    /** The crosspoint's channel number, (input × outputs + output) modulo 256. */
    uint8_t calculateMixerControlNumber(uint8_t input, uint8_t output) const;

    int setVolume(uint8_t input, uint8_t output, double decibels);
    int setVolume(uint8_t channelNumber, double decibels);

    /** GET RANGE of the mixer control; fills the cache on success. */
    int getVolumeControlRanges();
    /** The cached range, filled on first use (0 while it cannot be read). */
    double getVolumeMin();
    double getVolumeMax();
    double getVolumeResolution();

    /** A GET RANGE request for the mixer control; null for a length below 8. */
    std::unique_ptr<UsbRequest> buildGetVolumeRangeRequest(uint32_t length) const;

private:
    uint8_t controlsByte() const { return getLength() >= 2 ? byteAt(getLength() - 2) : uint8_t(0); }
    void fillRangeCache();

    double volumeMin = 0.0;
    double volumeMax = 0.0;
    double volumeResolution = 0.0;
    bool rangeCached = false;
};

} // namespace UacLib

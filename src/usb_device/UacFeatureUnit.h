#pragma once

#include "usb_device/UacAudioUnitBase.h"

namespace UacLib
{

/** A feature unit: per-channel mute, volume, input gain, phase inverter... */
class UacFeatureUnit : public UacAudioUnitBase
{
public:
    enum Control : uint32_t
    {
        mute = 0x00000003,
        volume = 0x0000000C,
        bass = 0x00000030,
        mid = 0x000000C0,
        treble = 0x00000300,
        graphicEqualizer = 0x00000C00,
        automaticGain = 0x00003000,
        delay = 0x0000C000,
        bassBoost = 0x00030000,
        loudness = 0x000C0000,
        inputGain = 0x00300000,
        inputGainPad = 0x00C00000,
        phaseInverter = 0x03000000,
        underflow = 0x0C000000,
        overflow = 0x30000000
    };

    enum ControlSelector : uint8_t
    {
        muteControl = 1,
        volumeControl = 2,
        inputGainControl = 11,
        phaseInverterControl = 13
    };

    struct VolumeRange
    {
        double minimum = 0.0;
        double maximum = 0.0;
        double resolution = 0.0;
    };

    using UacAudioUnitBase::UacAudioUnitBase;

    /** The channel count of the unit feeding this one; 0 when that is not a known
        unit, or when a chain of feature units runs in a circle. */
    uint32_t getNumOutputChannels() const override;

    uint8_t getSourceId() const { return byteAt(4); }

    bool getGlobalControlIsPresent(Control control) const { return controlIsPresent(dwordAt(5), control); }
    bool getGlobalControlIsWritable(Control control) const { return controlIsWritable(dwordAt(5), control); }
    bool getChannelControlIsPresent(int channelIndex, Control control) const;
    bool getChannelControlIsWritable(int channelIndex, Control control) const;

    /** Channel index i addresses audio channel i + 1; the master channel 0 is not reachable. */
    int setMute(int8_t channelIndex, bool mute);
    int getMute(int8_t channelIndex, bool& mute);
    int setVolume(int8_t channelIndex, double decibels);
    int getVolume(int8_t channelIndex, double& decibels);
    int setInputGain(int8_t channelIndex, double decibels);
    int getInputGain(int8_t channelIndex, double& decibels);
    int setPhaseInverter(int8_t channelIndex, bool inverted);
    int getPhaseInverter(int8_t channelIndex, bool& inverted);

    /** The first volume subrange of the master channel; unchanged when the request fails. */
    int getVolumeRange(VolumeRange& range);

private:
    static uint8_t audioChannel(int8_t channelIndex) { return static_cast<uint8_t>(channelIndex + 1); }
    uint32_t getChannelControls(int channelIndex) const;
};

} // namespace UacLib

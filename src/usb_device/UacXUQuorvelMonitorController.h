/*
 * Gives monitor settings typed getters and setters that address them by a selector number. The
 * unit is passed on every call, so one adapter can serve several units. Bool settings, byte
 * settings and decibel levels differ in how a failed read leaves the output argument: false, zero
 * and unchanged respectively.
 */
#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

class UacExtensionUnit;

/** The monitor-controller extension unit (code 1). Bool reads return the
    request's result; byte and decibel reads return 2 on failure, 0 on success. */
class UacXUQuorvelMonitorController : public UacXUBase
{
public:
    // The numbers are sent to the device as control selectors, so they are spelled out and must
    // not be renumbered to close the gaps, such as 9 to 11.
    enum Selector : uint8_t
    {
        mono = 0,
        monoMode = 1,
        monoAttenuation = 2,
        polarity = 3,
        cut = 4,
        dim = 5,
        dimAttenuation = 6,
        talkback = 7,
        talkbackInput = 8,
        monitorOutputSelection = 12,
        // Addressed per key: the key number travels as the channel.
        functionKeyMode = 16,
        mainVolume = 18,
        cue1Volume = 19,
        cue2Volume = 20,
        monitorSource = 21,
        monitorOutputTrim = 23,
        standAloneState = 24,
        hardwareMonitorMode = 25
    };

    int16_t getExtensionCode() const override { return 1; }

    int getMono(UacExtensionUnit* unit, bool& value);
    int setMono(UacExtensionUnit* unit, bool value);
    int getMonoMode(UacExtensionUnit* unit, uint8_t& value);
    int setMonoMode(UacExtensionUnit* unit, uint8_t value);
    // Decibels travel as signed 1/256 dB steps, so writes are cut to that grid and limited to
    // about -128 to +128 dB.
    int getMonoAtten(UacExtensionUnit* unit, double& decibels);
    int setMonoAtten(UacExtensionUnit* unit, double decibels);
    int getPolarity(UacExtensionUnit* unit, bool& value);
    int setPolarity(UacExtensionUnit* unit, bool value);
    int getCut(UacExtensionUnit* unit, bool& value);
    int setCut(UacExtensionUnit* unit, bool value);
    int getDim(UacExtensionUnit* unit, bool& value);
    int setDim(UacExtensionUnit* unit, bool value);
    int getDimAtten(UacExtensionUnit* unit, double& decibels);
    int setDimAtten(UacExtensionUnit* unit, double decibels);
    int getTalkback(UacExtensionUnit* unit, bool& value);
    int setTalkback(UacExtensionUnit* unit, bool value);
    int getTalkbackInput(UacExtensionUnit* unit, uint8_t& value);
    int setTalkbackInput(UacExtensionUnit* unit, uint8_t value);
    int getMonitorOutputSel(UacExtensionUnit* unit, uint8_t& value);
    int setMonitorOutputSel(UacExtensionUnit* unit, uint8_t value);
    /** Reads 4 bytes on the key's channel. */
    int getFunctionKeyMode(UacExtensionUnit* unit, int8_t key, int& mode);
    /** Writes 2 bytes, the mode's low 16 bits. */
    int setFunctionKeyMode(UacExtensionUnit* unit, int8_t key, int mode);
    // Reads give whole decibels: a raw -5248, which is -20.5 dB, arrives as -20.
    int getMainVolume(UacExtensionUnit* unit, double& decibels);
    int setMainVolume(UacExtensionUnit* unit, double decibels);
    int getCue1Volume(UacExtensionUnit* unit, double& decibels);
    int setCue1Volume(UacExtensionUnit* unit, double decibels);
    int getCue2Volume(UacExtensionUnit* unit, double& decibels);
    int setCue2Volume(UacExtensionUnit* unit, double decibels);
    int getSource(UacExtensionUnit* unit, uint8_t& value);
    int setSource(UacExtensionUnit* unit, uint8_t value);
    // The channel is one byte wide, so distinct outputs need numbers from 0 to 255.
    int getMonitorOutputTrim(UacExtensionUnit* unit, int output, double& decibels);
    int setMonitorOutputTrim(UacExtensionUnit* unit, int output, double decibels);
    /** Four zero bytes. */
    int setStandAloneState(UacExtensionUnit* unit);
    int getHWMonitorMode(UacExtensionUnit* unit, bool& value);
    int setHWMonitorMode(UacExtensionUnit* unit, bool value);
};

} // namespace UacLib

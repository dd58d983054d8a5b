#pragma once

#include <memory>

#include "usb_device/ClockManagerImplBase.h"

namespace UacLib
{

/** The process-wide entry point for the interface's clock on the host: sets the
    nominal sample rate of the host audio device that stands for a
    UsbAudioDevice, selects one of its clock sources by name and reads its
    current rate. The back end is the simulated host clock when
    ZEL_SIMULATED_DEVICE is set, and the system's sound cards otherwise. */
class ClockManager
{
public:
    explicit ClockManager(std::unique_ptr<ClockManagerImplBase> implementation);
    virtual ~ClockManager();

    static ClockManager& getInstance();

    /** 0 when the host device was found and the rate set; 2 when the device is not
        found, the rate is not one of its nominal rates, or it cannot be set. */
    int setSampleRate(UsbAudioDevice* device, unsigned int rateHz);
    /** 0 with the host device's rate in whole Hz (fraction cut off); 2 when not
        found, rateHz unchanged. */
    int getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const;
    /** 0 when a clock source of that name was selected; 2 otherwise. */
    int setClockSource(UsbAudioDevice* device, const juce::String& name);

    /** Replaces the back end and returns the previous one (tests and demos). */
    std::unique_ptr<ClockManagerImplBase>
    setImplementation(std::unique_ptr<ClockManagerImplBase> implementation);
    ClockManagerImplBase& getImplementation() const { return *impl; }

    /** The simulated host clock when ZEL_SIMULATED_DEVICE is set, else the system's. */
    static std::unique_ptr<ClockManagerImplBase> createDefaultImplementation();

private:
    std::unique_ptr<ClockManagerImplBase> impl;

    JUCE_DECLARE_NON_COPYABLE(ClockManager)
};

} // namespace UacLib

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "usb_device/ClockManagerImplBase.h"

namespace UacLib
{

class SimulatedUsbDeviceImpl;

/** The host clock of the simulated interface, for tests and demos.

    Each simulated interface has a host audio device of its own, named after the
    interface's product name, offering 44.1, 48, 88.2 and 96 kHz and the
    interface's clock sources by their names. It keeps no state of its own: its
    rate and clock source are the interface's, so setting them changes the
    interface's clock entities and queues their state words, as the hardware
    reports a clock change. Tests can add other host devices, listed before the
    interfaces' own, to play the host's part alone. */
class SimulatedClockManagerImpl : public ClockManagerImplBase
{
public:
    struct ClockSourceInfo
    {
        juce::String name;
        uint32_t id = 0;
    };

    /** A host audio device that stands for no simulated interface. */
    struct HostDevice
    {
        juce::String name;
        std::vector<NominalRateRange> nominalRates = standardRates();
        double nominalRate = 48000.0;
        /** None: the device reports no actual rate and the nominal one is read. */
        std::optional<double> actualRate;
        bool hasClockSourceProperty = true;
        std::vector<ClockSourceInfo> clockSources;
        uint32_t currentClockSource = 0;
        int nominalRateWrites = 0;
        int clockSourceWrites = 0;
    };

    static std::vector<NominalRateRange> standardRates();

    explicit SimulatedClockManagerImpl(bool hostsSimulatedInterfaces = true);
    ~SimulatedClockManagerImpl() override;

    HostDevice& addHostDevice(const juce::String& name);

    int setClockSource(UsbAudioDevice* device, const juce::String& name) override;
    int setSampleRate(UsbAudioDevice* device, unsigned int rateHz) override;
    int getCurrentSampleRate(UsbAudioDevice* device, unsigned int& rateHz) const override;

private:
    struct Found;

    std::optional<Found> find(UsbAudioDevice* device, bool withClockSourceNames) const;
    static HostDevice describeInterface(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb, bool withNames);
    static uint8_t selectedClockSourceId(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb);
    static void setInterfaceRate(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb, unsigned int rateHz);
    static void setInterfaceClockSource(UsbAudioDevice& audio, SimulatedUsbDeviceImpl& usb, uint32_t id);

    const bool hostsSimulatedInterfaces;
    std::vector<std::unique_ptr<HostDevice>> hostDevices;
};

} // namespace UacLib

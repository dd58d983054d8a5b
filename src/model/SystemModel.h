#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/RoutingModel.h"
#include "model/VyxTypes.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacClockSelector.h"
#include "usb_device/UacClockSource.h"
#include "utility/ListenerArray.h"

class ProductDefinition;
class QuorvelInterface;

namespace UacLib
{
class UacInputTerminal;
class UacOutputTerminal;
class UsbAudioDevice;
} // namespace UacLib

/** The device-wide settings outside the mixer: host sample rate, clock source with its fall-back to
    the internal clock, lock status and mode of the optical ports, which digital inputs carry audio,
    and the routing pairs of the routing-matrix units. Changes are stored, written and told at once. */
class SystemModel : public UacLib::UacClockSelector::Listener,
                    public UacLib::UacClockSource::Listener,
                    public UacLib::PollingTimer::Listener
{
public:
    /** The routing-matrix extension units (code 0): the outputs' router and the inputs'. */
    static constexpr std::uint8_t outputRouterId = 51;
    static constexpr std::uint8_t inputRouterId = 52;

    enum Parameter : int
    {
        CLOCK_STATUS_OPTICAL_1 = 0,
        CLOCK_STATUS_OPTICAL_2 = 1,
        OPTICAL_INPUT_MODE = 2,
        OPTICAL_OUTPUT_MODE = 3,
        LISTENER_ADDED = 4,
        PREFERRED_CLOCK_SOURCE = 5,
        SAMPLE_RATE = 6
    };

    enum ClockSourceId : int
    {
        INTERNAL = 41,
        OPTICAL_1_SPDIF = 42,
        OPTICAL_1_ADAT = 43,
        OPTICAL_1 = 44,
        OPTICAL_2 = 45
    };

    enum ClockSource : int
    {
        OPTICAL_INPUT_PORT = 1
    };

    enum OpticalMode : int
    {
        ADAT = 0,
        SPDIF = 1
    };

    enum ClockStatus : int
    {
        NO_SIGNAL = 0,
        RATE_MISMATCH = 1,
        LOCKED = 2
    };

    /** Notifications carry no value: listeners read the model. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(Parameter) {}
        virtual void parameterChanged(Parameter, int) {}
    };

    SystemModel(QuorvelInterface* quorvelInterface, UacLib::UsbAudioDevice* device,
                const ProductDefinition& product);
    ~SystemModel() override;

    /** Adds the listener unless present and sends it alone the current state. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void updateParameter(Parameter parameter);
    void updateParameter(Parameter parameter, int index);

    QuorvelInterface* getInterface() const { return quorvelInterface; }

    int getSampleRate() const { return hostSampleRate; }
    /** Rounds to the nearest multiple of 100 Hz, a remainder of 50 going up. */
    static void roundSampleRate(unsigned int& rateHz);

    int getCurrentClockSource() const { return currentClockSource; }
    int getPreferredClockSource() const { return preferredClockSource; }
    /** Ids other than the clock-source ids are refused. */
    void setPreferredClockSource(ClockSourceId id);

    int getClockStatus(ClockSource source, int port) const;

    int getOpticalInputMode(int port) const;
    int getOpticalOutputMode(int port) const;
    /** Ports the product lacks and modes other than ADAT and S/PDIF are refused. */
    void setOpticalInputMode(int port, OpticalMode mode);
    void setOpticalOutputMode(int port, OpticalMode mode);

    bool isDigitalInputAvailable(int digitalChannel) const;
    bool isChannelAvailable(VyxTypes::ChannelId channel) const;

    int getNumStereoOutputs() const { return static_cast<int>(outputRouting.size()); }
    RoutingModel* getStereoOutputRouting(unsigned int outputChannel) const;
    int getNumStereoInputs() const;
    RoutingModel* getStereoInputRouting(unsigned int channel) const;

    UacLib::UacClockSource* getClockSouceUnit(ClockSourceId id) const;
    int getCurrentOpticalClockSource(ClockSourceId id) const;
    bool clockSampleRateMatchesHost(ClockSourceId id) const;
    void updateCurrentClockSource();

    void checkCurrentHostSampleRate();
    void checkClockStatus();
    void selectPreferredClockSource();

    // UacClockSelector::Listener, UacClockSource::Listener, PollingTimer::Listener
    void clockSourceChanged(UacLib::UacClockSelector* selector) override;
    void sampleRateChanged(UacLib::UacClockSource* source) override;
    void validityChanged(UacLib::UacClockSource* source) override;
    void pollingTimerCallback() override;

private:
    static bool isClockSourceId(int id) { return id >= INTERNAL && id <= OPTICAL_2; }
    static int roundedRate(int rateHz);
    bool isOpticalPort1Spdif() const;
    void selectOnSelector(int id);
    void setPortStatus(size_t port, int status, Parameter notification);

    utility::ListenerArray<Listener> listeners;
    std::vector<std::unique_ptr<RoutingModel>> outputRouting;
    std::vector<std::unique_ptr<RoutingModel>> inputRouting;
    std::vector<int> clockStatus{LOCKED, LOCKED};
    int hostSampleRate = 44100;
    std::vector<int> opticalOutputModes{SPDIF, SPDIF};
    std::vector<int> opticalInputModes{SPDIF, SPDIF};
    int currentClockSource = INTERNAL;
    int preferredClockSource = INTERNAL;
    UacLib::UsbAudioDevice* const device;
    QuorvelInterface* const quorvelInterface;
    const ProductDefinition& product;
    UacLib::UacClockSelector* clockSelector = nullptr;
    UacLib::UacInputTerminal* opticalInputTerminal = nullptr;
    UacLib::UacOutputTerminal* opticalOutputTerminal = nullptr;
    int numOpticalInputs = 0;
    int numOpticalOutputs = 0;
    bool separateOptical1Clocks = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SystemModel)
    JUCE_DECLARE_NON_COPYABLE(SystemModel)
};

#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MeterUpdateService.h"
#include "model/VyxTypes.h"
#include "usb_device/PollingTimer.h"
#include "usb_device/UacUnitControlId.h"

class BlendMixerModel;
class InputControlModel;
class MixerModel;
class MonitorControllerModel;
class OutputControlModel;
class ProductDefinition;
class RoutingModel;
class SystemModel;

namespace UacLib
{
class UacExtensionUnit;
class UacStateSynchroniser;
class UsbAudioDevice;
} // namespace UacLib

namespace network
{
class NetworkController;
class QuorvelOSCReceiver;
class QuorvelOSCSender;
} // namespace network

/** The root object of one connected interface: it builds a model for every unit the device has,
    owns the polling clock, the meter tick and the per-device network stack, and is the last
    target of the application command chain (sample rate, clock source, loop-back source,
    stand-alone state, software mixer mode and artist mix).

    Construction leaves the polling timer stopped; the owner starts it once the device state has
    been restored. Destruction stops the timer and the network before any model goes, so no
    request and no listener call happens afterwards. Message thread only. */
class QuorvelInterface : public juce::ApplicationCommandTarget
{
public:
    using WindowCallback = std::function<void(bool)>;

    enum CommandIDs : int
    {
        sampleRate44100 = 0x20030,
        sampleRate48000 = 0x20031,
        sampleRate88200 = 0x20032,
        sampleRate96000 = 0x20033,
        storeStandaloneState = 0x20034,
        softwareControlledMixerMode = 0x20037,
        clockSourceInternal = 0x20039,
        clockSourceOptical1 = 0x2003A,
        clockSourceOptical2 = 0x2003B,
        loopbackDaw1 = 0x2003C,
        loopbackDaw9 = 0x20040,
        loopbackAdat = 0x20041,
        loopbackMainMix = 0x20042,
        loopbackCueA = 0x20043,
        loopbackCueD = 0x20046,
        artistMixEnable = 0x2004A
    };

    static constexpr std::uint8_t stateUnitId = 62;
    static constexpr std::int8_t stateWordSelector = 6;
    static constexpr std::uint8_t clockSelectorId = 40;

    /** The device must be open with its topology parsed; it and the product outlive this object.
        The commands are registered with the command manager when one is given. */
    QuorvelInterface(UacLib::UsbAudioDevice* device, const ProductDefinition& product,
                     WindowCallback windowCallback,
                     juce::ApplicationCommandManager* commandManager = nullptr);
    ~QuorvelInterface() override;

    UacLib::PollingTimer& getPollingTimer() { return pollingTimer; }
    /** The 50 ms meter reads, which the window manager pauses while no window shows levels. */
    MeterUpdateService& getMeterService() { return meterService; }
    const ProductDefinition& getProductDefinition() const { return product; }
    MixerModel* getMixer() const { return mixer.get(); }
    SystemModel* getSystem() const { return system.get(); }
    BlendMixerModel* getBlendMixerModel() const { return blendMixer.get(); }
    InputControlModel* getInputControlModel() const { return inputControl.get(); }
    OutputControlModel* getOutputControlModel() const { return outputControl.get(); }
    UacLib::UacStateSynchroniser* getStateSynchroniser() const { return stateSynchroniser.get(); }
    network::NetworkController* getNetworkController() const { return networkController.get(); }
    bool isDeviceRebooting() const { return deviceRebooting; }

    RoutingModel* getLoopbackRoutingModel() const;
    /** {-1, -1} without a system model. */
    VyxTypes::RoutingSource getLoopbackRoutingSource() const;
    /** Routes the source (stereo) to the loop-back pair; a source of type -1 changes nothing. */
    void setLoopbackRoutingSource(const VyxTypes::RoutingSource& source);

    bool getSWMonitorModeShouldBeTicked() const;
    void setSoftwareMonitorMixMode(bool softwareMode);

    int getCurrentSampleRate() const;
    int getLastSetSampleRate() const { return lastSetSampleRate; }
    void setSampleRate(int rateHz);
    void stopAudio();
    void resumeAudio();
    bool getClockSourceShouldBeTicked(unsigned int clockSourceId) const;
    UacLib::UacExtensionUnit* getExtensionUnitWithCode(short extensionCode, char unitId) const;
    /** Mixer initialisation and meter listeners, as at the end of construction. */
    void initDeviceState();

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const juce::ApplicationCommandTarget::InvocationInfo& info) override;

private:
    void buildNetworkStack();
    void buildExtensionUnitModels();
    void buildMixer();
    /** Registers the handler for the unit's state-word reports, or without a synchroniser puts the
        unit on the polling timer instead. */
    void handleOrPoll(std::uint8_t unitId, std::uint16_t channels, std::uint8_t controls,
                      std::function<void(UacLib::UacUnitControlId)> handler,
                      UacLib::PollingTimer::Listener* polled);
    MonitorControllerModel* getMonitorController() const;
    bool isMixEnabled(int output) const;
    void storeStandAloneState();
    static VyxTypes::RoutingSource loopbackSourceForCommand(int commandID);

    UacLib::PollingTimer pollingTimer;
    MeterUpdateService meterService;
    std::unique_ptr<UacLib::UacStateSynchroniser> stateSynchroniser;
    std::unique_ptr<MixerModel> mixer;
    std::unique_ptr<SystemModel> system;
    std::unique_ptr<BlendMixerModel> blendMixer;
    std::unique_ptr<InputControlModel> inputControl;
    std::unique_ptr<OutputControlModel> outputControl;
    const ProductDefinition& product;
    UacLib::UsbAudioDevice* const device;
    bool deviceRebooting = false;
    std::unique_ptr<network::NetworkController> networkController;
    std::unique_ptr<network::QuorvelOSCSender> oscSender;
    std::unique_ptr<network::QuorvelOSCReceiver> oscReceiver;
    int lastSetSampleRate = 0;
    WindowCallback windowCallback;

    JUCE_DECLARE_NON_COPYABLE(QuorvelInterface)
};

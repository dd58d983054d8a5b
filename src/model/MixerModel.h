#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "model/MeterUpdateService.h"
#include "model/VyxTypes.h"
#include "network/QuorvelOSCModel.h"
#include "utility/ListenerArray.h"

class InputChannelModel;
class InputControlModel;
class MixerOutputChannelModel;
class MonitorControllerModel;
class ProductDefinition;
class QuorvelInterface;

namespace UacLib
{
class UacFeatureUnit;
class UacInputTerminal;
class UacMixerUnit;
class UsbAudioDevice;
} // namespace UacLib

/** The device's software mixer: the mixer units whose crosspoints mix every mixer input into
    stereo mixes (main mix, cue mixes, the optional artist mix, loop-back mixes). It owns one
    InputChannelModel per mixer input, one MixerOutputChannelModel per mixer output and the
    monitor controller, keeps the solo state across inputs and cue mixes, and reads the level
    meters and clip flags on every meter tick. Its OSC node "/mixer" lists the mix outputs.

    Mix numbering: the mixer units' outputs are numbered globally in unit order; stereo mix m is
    global outputs 2m and 2m + 1. Stereo mix 0 is the main mix, cue mix c is stereo mix c + 1.

    Changes are stored, written and told at once. Message thread only. */
class MixerModel : public network::QuorvelOSCModel, public MeterUpdateService::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void globalSoloStatusChanged() = 0;
        virtual void clearPeaks() {}
    };

    enum PeakStatus : int
    {
        PEAK_CLEARED = 0,
        PEAK_NO_CLIP = 1,
        PEAK_CLIP = 2
    };

    /** The mixer index is always 0 and otherwise unused. The root object may be null (the
        models then run without input-control model, state synchroniser and system model). */
    MixerModel(QuorvelInterface* quorvelInterface, UacLib::UsbAudioDevice* device, unsigned int mixerIndex,
               const ProductDefinition& product);
    ~MixerModel() override;

    QuorvelInterface* getInterface() const { return quorvelInterface; }
    InputControlModel* getInputControlModel() { return inputControl; }
    MonitorControllerModel* getMonitorController() const { return monitorController.get(); }
    UacLib::UacFeatureUnit* getAudioInputFeatureUnit() const { return audioInputFeatureUnit; }
    const ProductDefinition& getProductDefinition() const { return product; }
    network::QuorvelOSCModel& getOSCNode() { return oscNode; }

    int getNumInputChannels() const { return inputChannels.size(); }
    InputChannelModel* getInputChannel(unsigned int index) const;
    const juce::OwnedArray<InputChannelModel>& getInputChannels() const { return inputChannels; }
    int getNumOutputChannels() const { return outputChannels.size(); }
    MixerOutputChannelModel* getOutputChannel(unsigned int index) const;
    juce::Array<MixerOutputChannelModel*> getOutputChannels() const;

    int getNumStereoMixes() const;
    int getNumCueMixes() const;

    /** The mixer unit holding the global output, null past the last. */
    UacLib::UacMixerUnit* getMixerUnit(unsigned int globalOutput) const;
    /** The global output's number within its unit. */
    int getMixerUnitOutputChannel(unsigned int globalOutput) const;

    /** The product's channel names; empty for an index past the layout's end. */
    juce::String getMonoChannelName(unsigned int index) const;
    juce::String getStereoChannelName(unsigned int index) const;
    int getNumChannelsOfType(VyxTypes::ChannelType type) const;

    /** The stereo partner of an input in a stereo mode, else null. */
    InputChannelModel* getLinkedChannelForInput(unsigned int input) const;

    /** Whether any input is soloed now. */
    bool getGlobalSoloStatus() const;
    bool isArtistMixEnabled() const { return artistMixEnabled; }
    /** False only for an existing output of the optional artist mix while that mix is off. */
    bool isMixEnabled(int globalOutput) const;

    /** Called by an input after it changed its own solo flag. */
    void setMixerInputSolo(int input, bool exclusive);
    /** Called by the monitor controller whenever it sets a cue's solo. */
    void setCueSolo(int cue, bool exclusive);
    void toggleArtistMixEnable();
    /** Only for products with the optional artist mix. While it is off, every input's second mix
        follows its main mix. */
    void setArtistMixEnable(bool enabled);
    /** -1 clears it; an index that names no input is refused. */
    void setTalkbackInput(int input);
    int getTalkbackInput() const { return talkbackInput; }
    void clearAllPeaks();

    void interfaceInitialised();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    void setOSCSender(network::QuorvelOSCSender* sender) override;
    void setOSCReceiver(network::QuorvelOSCReceiver* receiver) override;

    /** The meter tick: input and output levels, then input and output clip flags. */
    void updateMeters() override;

    void initialiseAudioInputFeatureUnit(UacLib::UsbAudioDevice* device);
    UacLib::UacInputTerminal* findAudioInputTerminal(UacLib::UsbAudioDevice* device) const;
    bool checkMixerInputBounds(int input) const;
    void updateGlobalSoloStatus();
    void setPartnerChannelToMono(int input);
    static double enforceMeterRange(double levelDB);

private:
    void clearGlobalSoloStatus(int inputToKeep, const std::vector<int>& cuesToKeep);
    void createInputChannels();
    void createOutputChannels();
    /** A MEM read of the first mixer unit; empty when it fails. */
    std::vector<std::uint8_t> readMeterBlock(std::uint16_t offset, std::uint32_t length) const;

    network::QuorvelOSCModel oscNode;
    bool globalSolo = false;
    int talkbackInput = -1;
    QuorvelInterface* const quorvelInterface;
    juce::Array<UacLib::UacMixerUnit*> mixerUnits;
    UacLib::UacFeatureUnit* audioInputFeatureUnit = nullptr;
    juce::OwnedArray<InputChannelModel> inputChannels;
    juce::OwnedArray<MixerOutputChannelModel> outputChannels;
    std::unique_ptr<MonitorControllerModel> monitorController;
    InputControlModel* inputControl = nullptr;
    utility::ListenerArray<Listener> listeners;
    const ProductDefinition& product;
    bool artistMixEnabled = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MixerModel)
    JUCE_DECLARE_NON_COPYABLE(MixerModel)
};

#pragma once

#include <juce_core/juce_core.h>

#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/VyxTypes.h"
#include "utility/ListenerArray.h"

namespace UacLib
{
class UacFeatureUnit;
}

/** One input of the software mixer (microphone or line input, digital input, DAW playback or
    talkback channel). It holds one MixerNode per stereo mix, its cut, solo, stereo mode, name,
    polarity and +10 dB gain boost, and its latest level and clip state, and it writes the two
    crosspoint gains of every stereo mix to the mixer unit. Message thread only. */
class InputChannelModel : public MixerModel::Listener, public InputControlModel::Listener
{
public:
    enum Parameters : int
    {
        NAME = 0,
        CUT = 1,
        SOLO = 2,
        POLARITY = 3,
        GAIN_BOOST = 4,
        METER = 5,
        PEAK_STATUS = 6,
        MODE = 8
    };

    enum Mode : int
    {
        MONO = 0,
        STEREO_LEFT = 1,
        STEREO_RIGHT = 2,
        TALKBACK = 3
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(InputChannelModel*, Parameters, const juce::var&) {}
        virtual void parameterChanged(InputChannelModel*, Parameters, int, const juce::var&) {}
    };

    /** Only at most this many stereo mixes reach the device. */
    static constexpr int maximumWrittenMixes = 8;
    static constexpr double gainBoostDB = 10.0;

    /** Writes nothing to the device; init() connects it once every channel exists. */
    InputChannelModel(MixerModel* mixer, unsigned int inputChannelIndex,
                      VyxTypes::ChannelDefinition definition, bool inputMuteCutsMainMixOnly);
    ~InputChannelModel() override;

    /** Registers with the mixer and the input-control model, which reports its values at once. */
    void init();

    // Per-mix levels; a mix number that names no stereo mix is refused (getters answer -128 dB
    // and centre pan).
    void setVolumeDB(int mix, double volumeDB);
    double getVolumeDB(int mix) const;
    void setPan(int mix, double pan);
    double getPan(int mix) const;
    void setAllVolumesDB(double volumeDB);
    void setAllPans(double pan);
    MixerNode* getMixerNode(int mix) const;
    juce::Array<MixerNode*> getMixerNodes() const;

    void setCut(bool cut);
    bool getCut() const { return cut; }
    void setSolo(bool solo, bool exclusive);
    bool getSolo() const { return solo; }

    /** Stereo modes only for stereo-linkable channels; anything but 0 to 3 is refused. Linking or
        unlinking one side of a pair (an even input and the odd one after it) does the same to the
        other side, the right side first; a linked right side takes the left side's cut and solo. */
    void setMode(Mode mode);
    Mode getMode() const { return mode; }
    bool isValidMode(Mode mode) const;
    void setupForTalkback();

    void setName(const juce::String& name);
    juce::String getName() const;
    juce::String getMonoName() const { return definition.name; }
    juce::String getAccessibilityName() const { return getName(); }
    juce::String getAccessibilityMonoName() const { return getName(); }
    juce::String getAccessibilityStereoName() const;

    void setPolarity(bool inverted);
    bool getPolarity() const { return polarity; }
    bool canSetPolarity() const;
    bool canGetPolarity() const;
    void updatePolarityFromDevice();

    void setInputGainBoost(bool boost);
    bool getInputGainBoost() const { return gainBoost; }
    bool canSetInputGainBoost() const;
    bool canGetInputGainBoost() const;

    void setMeterValue(double levelDB);
    double getMeterValue() const { return meterValue; }
    void setPeakStatus(MixerModel::PeakStatus status);
    MixerModel::PeakStatus getPeakStatus() const { return peakStatus; }
    void clearAllPeaks();

    /** Recomputes and writes the crosspoints of one stereo mix. */
    void updateMixNode(int mix);

    void globalSoloStatusChanged() override;
    bool getGlobalSolo() const { return globalSolo; }

    void parameterChanged(InputControlModel* model, InputControlModel::InputControlParameter parameter,
                          int channel, const juce::var& value) override;

    MixerModel* getMixer() const { return mixer; }
    VyxTypes::ChannelType getInputType() const { return definition.type; }
    bool getStereoLinkable() const { return definition.stereoLinkable; }
    VyxTypes::ChannelDefinition getChannelDefinition() const { return definition; }
    unsigned int getInputChannelIndex() const { return inputChannelIndex; }
    InputControlModel* getInputControlModel() const { return inputControl; }

    /** Sends the current values to the listener, also when it was already registered. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    void sendNotification(Parameters parameter, const juce::var& value);
    void sendNotification(Parameters parameter, int extra, const juce::var& value);

private:
    static bool isStereo(Mode m) { return m == STEREO_LEFT || m == STEREO_RIGHT; }
    /** The other input of this input's pair when this input is on the given side of it. */
    InputChannelModel* getPairSide(Mode side) const;
    /** One channel's mode change alone: nodes, links, reports and the input-control link. */
    void changeMode(Mode mode);
    void linkPartnerNodes(InputChannelModel* partner, bool link);
    void updateAllMixNodes();

    const unsigned int inputChannelIndex;
    const VyxTypes::ChannelDefinition definition;
    bool cut = false;
    bool solo = false;
    bool polarity = false;
    bool gainBoost = false;
    bool globalSolo = false;
    juce::OwnedArray<MixerNode> mixNodes;
    double meterValue = MixerNode::minimumVolumeDB;
    MixerModel::PeakStatus peakStatus = MixerModel::PEAK_NO_CLIP;
    UacLib::UacFeatureUnit* featureUnit = nullptr;
    Mode mode = MONO;
    juce::String userName;
    utility::ListenerArray<Listener> listeners;
    MixerModel* const mixer;
    InputControlModel* inputControl = nullptr;
    const bool inputMuteCutsMainMixOnly;

    JUCE_DECLARE_WEAK_REFERENCEABLE(InputChannelModel)
    JUCE_DECLARE_NON_COPYABLE(InputChannelModel)
};

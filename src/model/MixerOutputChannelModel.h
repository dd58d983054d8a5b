#pragma once

#include <functional>

#include <juce_core/juce_core.h>

#include "model/MixerModel.h"
#include "model/VyxTypes.h"
#include "network/QuorvelOSCModel.h"
#include "utility/ListenerArray.h"

namespace UacLib
{
class UacFeatureUnit;
class UacMixerUnit;
} // namespace UacLib

/** One output of the software mixer, one side of a stereo mix. It holds the output's master
    volume (written to the feature unit behind the mixer unit), its name, its latest level and
    clip state and the artist-mix flag, and it is the OSC node "/mixer/output/mixNN" with
    "level" and "name". The two sides of a stereo mix copy each other's volume through the
    partner-follow callback the mixer installs. Message thread only. */
class MixerOutputChannelModel : public network::QuorvelOSCModel
{
public:
    enum Parameter : int
    {
        VOLUME = 0,
        NAME = 2,
        METER = 3,
        PEAK_STATUS = 4,
        ARTIST_MIX_ENABLED = 5
    };

    enum OSCParameterId : int
    {
        OSC_LEVEL = 0,
        OSC_NAME = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged(MixerOutputChannelModel* output, Parameter parameter,
                                      const juce::var& value) = 0;
    };

    static constexpr double minimumVolumeDB = -128.0;
    static constexpr double maximumVolumeDB = 0.0;

    MixerOutputChannelModel(MixerModel* mixer, UacLib::UacMixerUnit* unit, int channelIndex, int unitOutput,
                            const VyxTypes::ChannelDefinition& definition);

    /** Clamped to -128..0 dB and written; the partner is told unless the call came from it. A
        value that is not a finite number is refused. */
    void setVolume(double volumeDB, bool fromPartner);
    double getVolume() const { return volume; }

    /** An empty name restores the definition's pair name. */
    void setName(const juce::String& name);
    juce::String getName() const { return name; }
    juce::String getAccessibilityName() const { return name; }
    juce::String getAccessibilityStereoName() const;

    void setMeterValue(double levelDB);
    double getMeterValue() const { return meterValue; }
    void setPeakStatus(MixerModel::PeakStatus status);
    MixerModel::PeakStatus getPeakStatus() const { return peakStatus; }
    void setArtistMixEnable(bool enabled);
    bool isArtistMixEnabled() const { return artistMixEnabled; }

    VyxTypes::ChannelType getMixType() const { return mixType; }
    bool isLinkable() const { return linkable; }
    int getChannelIndex() const { return channelIndex; }
    int getChannelInstance() const { return channelInstance; }
    MixerModel* getMixer() const { return mixer; }

    /** Set by the mixer once every output exists. */
    void setPartnerFollowCallback(std::function<void(double)> callback);

    /** Sends the current values to the listener, also when it was already registered. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    void netMessageReceived(const network::QuorvelRemoteCommand& command, int modelIndex,
                            int connectionId) override;
    void sendOSCUpdate(int modelIndex, int connectionId) override;
    juce::var handleParameterChangeRequest(int parameterId, int modelIndex, const juce::var& value) override;

private:
    void notify(Parameter parameter, const juce::var& value);

    std::function<void(double)> partnerFollow;
    juce::String name;
    const juce::String defaultName;
    const VyxTypes::ChannelType mixType;
    const bool linkable;
    const int channelIndex;
    const int unitOutput;
    const int channelInstance;
    double volume = 0.0;
    MixerModel::PeakStatus peakStatus = MixerModel::PEAK_NO_CLIP;
    double meterValue = minimumVolumeDB;
    UacLib::UacFeatureUnit* featureUnit = nullptr;
    bool artistMixEnabled = false;
    utility::ListenerArray<Listener> listeners;
    MixerModel* const mixer;

    JUCE_DECLARE_NON_COPYABLE(MixerOutputChannelModel)
};

/*
 * Keeps the state of one mixer output (volume, name, meter, clip status, artist-mix flag) and
 * passes changes on to the listeners. Volume also goes to the feature unit behind the mixer unit,
 * to OSC and to a partner output, while meter and clip values go to listeners only. Remote
 * requests are answered with the value in force, which may differ from the one asked for. Without
 * a feature unit the volume is still stored and told to listeners and partner.
 */
#include "model/MixerOutputChannelModel.h"

#include <cmath>

#include "network/QuorvelRemoteCommand.h"
#include "usb_device/UacFeatureUnit.h"
#include "usb_device/UacMixerUnit.h"
#include "usb_device/UsbAudioDevice.h"

namespace
{
// These keys tie each registered parameter to its later updates, so registration and sending must
// use the same one.
constexpr const char* levelParameter = "level";
constexpr const char* nameParameter = "name";

// Finds the feature unit fed directly by the mixer unit, by comparing its source ID with the mixer
// unit's ID. The first match wins; a null unit, a missing device or no match gives null.
UacLib::UacFeatureUnit* findFeatureUnitBehind(UacLib::UacMixerUnit* unit)
{
    auto* device = unit != nullptr ? unit->getAudioDevice() : nullptr;
    if (device == nullptr)
        return nullptr;
    for (int i = 0; i < device->getNumFeatureUnits(); ++i)
    {
        auto* featureUnit = device->getFeatureUnitAtIndex(static_cast<unsigned int>(i));
        if (featureUnit->getSourceId() == unit->getId())
            return featureUnit;
    }
    return nullptr;
}
} // namespace

// Name and default name both start as the pair name, so an empty name can later bring the default
// back.
MixerOutputChannelModel::MixerOutputChannelModel(MixerModel* mixer_, UacLib::UacMixerUnit* unit,
                                                 int channelIndex_, int unitOutput_,
                                                 const VyxTypes::ChannelDefinition& definition)
    : name(definition.pairName), defaultName(definition.pairName), mixType(definition.type),
      linkable(definition.stereoLinkable), channelIndex(channelIndex_), unitOutput(unitOutput_),
      channelInstance(definition.index), featureUnit(findFeatureUnitBehind(unit)), mixer(mixer_)
{
    // Without a feature unit there is nothing a peer could change, so no OSC presence.
    if (featureUnit == nullptr)
        return;

    addParameter(levelParameter, {OSC_LEVEL, minimumVolumeDB, maximumVolumeDB, 0.5, "Level"});
    addParameter(nameParameter, {OSC_NAME, juce::String(), juce::String(), juce::String(), "Name"});
    // The address counts from one with two digits: channel index 0 becomes "/mixer/output/mix01".
    addModelAddress(
        network::QuorvelRemoteCommand::string_format<int>("/mixer/output/mix%02d", channelIndex + 1), name,
        0);
}

void MixerOutputChannelModel::setPartnerFollowCallback(std::function<void(double)> callback)
{
    partnerFollow = std::move(callback);
}

void MixerOutputChannelModel::setVolume(double volumeDB, bool fromPartner)
{
    // NaN passes every clamp and would reach the device as an undefined 1/256 dB value.
    if (!std::isfinite(volumeDB))
        return;

    // The clamped value is what gets stored, so device, peers, partner and listeners below all
    // receive the same level.
    volume = juce::jlimit(minimumVolumeDB, maximumVolumeDB, volumeDB);
    if (featureUnit != nullptr)
    {
        // The device channel comes from the output's number within its unit, not from
        // channelIndex. It is narrowed to a signed byte, so it must not exceed 127.
        featureUnit->setVolume(static_cast<std::int8_t>(unitOutput), volume);
        parameterValueChanged(levelParameter, volume, 0);
    }
    // The callback must set the partner with fromPartner true. There is no equality test here, so
    // two outputs following each other with false would call back and forth without end.
    if (partnerFollow && !fromPartner)
        partnerFollow(volume);
    notify(VOLUME, volume);
}

void MixerOutputChannelModel::setName(const juce::String& newName)
{
    name = newName.isEmpty() ? defaultName : newName;
    notify(NAME, name);
    parameterValueChanged(nameParameter, name, 0);
}

// Even indices are left and odd ones right, so outputs 0 and 1 form the first pair.
juce::String MixerOutputChannelModel::getAccessibilityStereoName() const
{
    return name + (channelIndex % 2 != 0 ? " right" : " left");
}

void MixerOutputChannelModel::setMeterValue(double levelDB)
{
    meterValue = levelDB;
    notify(METER, meterValue);
}

void MixerOutputChannelModel::setPeakStatus(MixerModel::PeakStatus status)
{
    peakStatus = status;
    notify(PEAK_STATUS, static_cast<int>(peakStatus));
}

void MixerOutputChannelModel::setArtistMixEnable(bool enabled)
{
    // Unlike the other setters here, this one stays silent when the state does not change.
    if (enabled == artistMixEnabled)
        return;
    artistMixEnabled = enabled;
    notify(ARTIST_MIX_ENABLED, artistMixEnabled);
}

// The new listener gets all five values during this call, so it must be ready to handle them
// before it registers.
void MixerOutputChannelModel::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    listeners.add(listener);
    listener->parameterChanged(this, PEAK_STATUS, static_cast<int>(peakStatus));
    listener->parameterChanged(this, METER, meterValue);
    listener->parameterChanged(this, VOLUME, volume);
    listener->parameterChanged(this, NAME, name);
    listener->parameterChanged(this, ARTIST_MIX_ENABLED, artistMixEnabled);
}

void MixerOutputChannelModel::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void MixerOutputChannelModel::notify(Parameter parameter, const juce::var& value)
{
    listeners.call([this, parameter, &value](Listener& listener)
                   { listener.parameterChanged(this, parameter, value); });
}

void MixerOutputChannelModel::netMessageReceived(const network::QuorvelRemoteCommand& command, int modelIndex,
                                                 int connectionId)
{
    // The base drops a level that is not a finite number without a word; the peer is told the
    // level in force instead, so its control does not stay at the refused value.
    if (command.command == network::QuorvelRemoteCommand::set && command.parameterName == levelParameter &&
        !command.values.empty())
    {
        // The lookup finds nothing when the constructor registered no parameters, and the message
        // then goes on to the base class.
        const auto parameter = getParameters().find(levelParameter);
        if (parameter != getParameters().end() && !checkValue(parameter->second, command.values.front()))
        {
            parameterValueChanged(levelParameter, volume, modelIndex);
            // Returning here keeps the refused value from the base class, as the peer has already
            // been sent its answer.
            return;
        }
    }
    QuorvelOSCModel::netMessageReceived(command, modelIndex, connectionId);
}

// The result is the value in force after the request: a main mix at 0 dB that is asked for -20
// stays there and returns 0.
juce::var MixerOutputChannelModel::handleParameterChangeRequest(int parameterId, int, const juce::var& value)
{
    switch (parameterId)
    {
    case OSC_NAME:
        // An empty name puts the default back: the peers are told the name in force, not "".
        setName(value.toString());
        return name;

    case OSC_LEVEL:
    {
        // The main mix refuses remote level changes and answers with its volume.
        const bool isNumber = value.isInt() || value.isInt64() || value.isDouble();
        // Strings and booleans do not count as numbers and leave the level alone. Passing false
        // lets a partner output follow remote changes just as it follows local ones.
        if (mixType != VyxTypes::MAIN_MIX_OUTPUT && isNumber)
            setVolume(static_cast<double>(value), false);
        return volume;
    }

    default:
        return value;
    }
}

// Sends the current level and name for the given model index, whether or not they have changed.
void MixerOutputChannelModel::sendOSCUpdate(int modelIndex, int)
{
    parameterValueChanged(levelParameter, volume, modelIndex);
    parameterValueChanged(nameParameter, name, modelIndex);
}

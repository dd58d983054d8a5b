#include "products/zel8/Zel8SettingsDeserialiser.h"

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"
#include "products/SettingsXml.h"

namespace Product
{

namespace
{
// "MAC 1" and "MAC 2" (this channel and the next) are on the main mix at unity unless the file
// says otherwise.
constexpr int firstDawPairLeft = 4;
} // namespace

void Zel8SettingsDeserialiser::deserialiseDeviceSettings(const juce::XmlElement& device, bool)
{
    if (auto* mixer = device.getChildByName("mixer");
        mixer != nullptr && quorvelInterface.getMixer() != nullptr)
        restoreMixerSettings(*mixer);
    if (auto* inputs = device.getChildByName("inputs");
        inputs != nullptr && quorvelInterface.getInputControlModel() != nullptr)
        restoreInputSettings(*inputs);
    if (auto* routing = device.getChildByName("routing"))
        ModelSettingsXml::readLoopback(*routing, quorvelInterface);
    if (auto* driver = device.getChildByName("driver-settings"))
        deserialiseDriverSettings(*driver);
}

void Zel8SettingsDeserialiser::restoreMixerSettings(const juce::XmlElement& mixer)
{
    if (auto enabled = SettingsXml::readFlag(mixer, "artistMixEnabled").orDefault(false))
        quorvelInterface.getMixer()->setArtistMixEnable(*enabled);
    restoreMixerInputsSettings(mixer);
    restoreMixerOutputsSettings(mixer);
}

void Zel8SettingsDeserialiser::restoreMixerInputsSettings(const juce::XmlElement& mixer)
{
    ModelSettingsXml::readMixerInputs(mixer, *quorvelInterface.getMixer(), firstDawPairLeft, false);
}

void Zel8SettingsDeserialiser::restoreMixerInputSettings(const juce::XmlElement& input,
                                                         InputChannelModel& channel, int channelNumber)
{
    ModelSettingsXml::readMixerInput(input, channel, channelNumber,
                                     quorvelInterface.getMixer()->getNumStereoMixes(), firstDawPairLeft,
                                     false);
}

void Zel8SettingsDeserialiser::restoreMixerOutputsSettings(const juce::XmlElement& mixer)
{
    ModelSettingsXml::readMixerOutputs(mixer, *quorvelInterface.getMixer());
}

void Zel8SettingsDeserialiser::restoreMixerOutputSettings(const juce::XmlElement& output,
                                                          MixerOutputChannelModel& channel)
{
    ModelSettingsXml::readOutput(output, channel);
}

void Zel8SettingsDeserialiser::restoreInputSettings(const juce::XmlElement& inputs)
{
    ModelSettingsXml::readPreampInputs(inputs, *quorvelInterface.getInputControlModel(), false);
}

} // namespace Product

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
constexpr double offDB = -128.0;
// "MAC 1" and "MAC 2" are on the main mix at unity unless the file says otherwise.
constexpr int firstDawPairLeft = 4;
constexpr int firstDawPairRight = 5;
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
    auto& model = *quorvelInterface.getMixer();
    for (auto* input : mixer.getChildWithTagNameIterator("input"))
        if (auto number = SettingsXml::readIndex(*input, "channel", model.getNumInputChannels()))
            restoreMixerInputSettings(*input, *model.getInputChannel(static_cast<unsigned int>(*number)),
                                      *number);
}

void Zel8SettingsDeserialiser::restoreMixerInputSettings(const juce::XmlElement& input,
                                                         InputChannelModel& channel, int channelNumber)
{
    const bool hostPlayback = channel.getInputType() == VyxTypes::DAW_INPUT;
    const int defaultMode = hostPlayback ? ((channelNumber % 2) == 0 ? InputChannelModel::STEREO_LEFT
                                                                     : InputChannelModel::STEREO_RIGHT)
                                         : InputChannelModel::MONO;
    if (auto mode = ModelSettingsXml::readMode(input, defaultMode))
        channel.setMode(static_cast<InputChannelModel::Mode>(*mode));

    channel.setName(input.getStringAttribute("name"));

    const bool firstDawPair = channelNumber == firstDawPairLeft || channelNumber == firstDawPairRight;
    ModelSettingsXml::readMixes(input, channel, quorvelInterface.getMixer()->getNumStereoMixes(),
                                firstDawPair ? 0.0 : offDB,
                                ModelSettingsXml::panForMode(static_cast<int>(channel.getMode())));

    if (auto cut = SettingsXml::readFlag(input, "cut").orDefault(false))
        channel.setCut(*cut);
}

void Zel8SettingsDeserialiser::restoreMixerOutputsSettings(const juce::XmlElement& mixer)
{
    auto& model = *quorvelInterface.getMixer();
    for (auto* output : mixer.getChildWithTagNameIterator("output"))
        if (auto number = SettingsXml::readIndex(*output, "channel", model.getNumOutputChannels()))
            restoreMixerOutputSettings(*output, *model.getOutputChannel(static_cast<unsigned int>(*number)));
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

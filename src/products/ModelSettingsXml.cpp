#include "products/ModelSettingsXml.h"

#include <optional>

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/SettingsXml.h"

namespace Product
{

namespace
{
constexpr double offDB = -128.0;
constexpr int maximumMode = 3;
constexpr int maximumSourceIndex = 255;
} // namespace

void ModelSettingsXml::writeMixes(juce::XmlElement& input, const InputChannelModel& channel,
                                  int numStereoMixes)
{
    for (int mix = 0; mix < numStereoMixes; ++mix)
    {
        auto* element = input.createNewChildElement("mix");
        element->setAttribute("index", mix);
        SettingsXml::setLevel(*element, "volume", channel.getVolumeDB(mix));
        SettingsXml::setLevel(*element, "pan", channel.getPan(mix));
    }
}

void ModelSettingsXml::readMixes(const juce::XmlElement& input, InputChannelModel& channel,
                                 int numStereoMixes, double mainMixVolumeDefault, double mainMixPanDefault)
{
    for (auto* element : input.getChildWithTagNameIterator("mix"))
    {
        const auto mix = SettingsXml::readIndex(*element, "index", numStereoMixes);
        if (!mix)
            continue;
        const bool mainMix = *mix == 0;
        if (auto volume =
                SettingsXml::readNumber(*element, "volume").orDefault(mainMix ? mainMixVolumeDefault : offDB))
            channel.setVolumeDB(*mix, *volume);
        if (auto pan = SettingsXml::readNumber(*element, "pan").orDefault(mainMix ? mainMixPanDefault : 0.5))
            channel.setPan(*mix, *pan);
    }
}

void ModelSettingsXml::writeMixerInputs(juce::XmlElement& mixer, const MixerModel& model,
                                        bool withInputOptions)
{
    for (int i = 0; i < model.getNumInputChannels(); ++i)
    {
        auto* input = mixer.createNewChildElement("input");
        input->setAttribute("channel", i);
        writeMixerInput(*input, *model.getInputChannel(static_cast<unsigned int>(i)),
                        model.getNumStereoMixes(), withInputOptions);
    }
}

void ModelSettingsXml::writeMixerInput(juce::XmlElement& input, const InputChannelModel& channel,
                                       int numStereoMixes, bool withInputOptions)
{
    input.setAttribute("mode", static_cast<int>(channel.getMode()));
    input.setAttribute("name", channel.getName());
    SettingsXml::setFlag(input, "cut", channel.getCut());
    if (withInputOptions && channel.canSetInputGainBoost())
        SettingsXml::setFlag(input, "gain-boost", channel.getInputGainBoost());
    if (withInputOptions && channel.canSetPolarity())
        SettingsXml::setFlag(input, "polarity", channel.getPolarity());
    writeMixes(input, channel, numStereoMixes);
}

void ModelSettingsXml::readMixerInputs(const juce::XmlElement& mixer, MixerModel& model, int firstDawPairLeft,
                                       bool withInputOptions)
{
    for (auto* input : mixer.getChildWithTagNameIterator("input"))
        if (auto number = SettingsXml::readIndex(*input, "channel", model.getNumInputChannels()))
            readMixerInput(*input, *model.getInputChannel(static_cast<unsigned int>(*number)), *number,
                           model.getNumStereoMixes(), firstDawPairLeft, withInputOptions);
}

void ModelSettingsXml::readMixerInput(const juce::XmlElement& input, InputChannelModel& channel,
                                      int channelNumber, int numStereoMixes, int firstDawPairLeft,
                                      bool withInputOptions)
{
    const bool hostPlayback = channel.getInputType() == VyxTypes::DAW_INPUT;
    const int defaultMode = hostPlayback ? ((channelNumber % 2) == 0 ? InputChannelModel::STEREO_LEFT
                                                                     : InputChannelModel::STEREO_RIGHT)
                                         : InputChannelModel::MONO;
    if (auto mode = readMode(input, defaultMode))
        channel.setMode(static_cast<InputChannelModel::Mode>(*mode));

    channel.setName(input.getStringAttribute("name"));

    if (withInputOptions && channel.canSetInputGainBoost())
        if (auto boost = SettingsXml::readFlag(input, "gain-boost").orDefault(false))
            channel.setInputGainBoost(*boost);
    if (withInputOptions && channel.canSetPolarity())
        if (auto polarity = SettingsXml::readFlag(input, "polarity").orDefault(false))
            channel.setPolarity(*polarity);

    const bool firstDawPair = channelNumber == firstDawPairLeft || channelNumber == firstDawPairLeft + 1;
    readMixes(input, channel, numStereoMixes, firstDawPair ? 0.0 : offDB,
              panForMode(static_cast<int>(channel.getMode())));

    if (auto cut = SettingsXml::readFlag(input, "cut").orDefault(false))
        channel.setCut(*cut);
}

void ModelSettingsXml::writeMixerOutputs(juce::XmlElement& mixer, const MixerModel& model)
{
    for (int i = 0; i < model.getNumOutputChannels(); ++i)
    {
        auto* output = mixer.createNewChildElement("output");
        output->setAttribute("channel", i);
        writeOutput(*output, *model.getOutputChannel(static_cast<unsigned int>(i)));
    }
}

void ModelSettingsXml::readMixerOutputs(const juce::XmlElement& mixer, MixerModel& model)
{
    for (auto* output : mixer.getChildWithTagNameIterator("output"))
        if (auto number = SettingsXml::readIndex(*output, "channel", model.getNumOutputChannels()))
            readOutput(*output, *model.getOutputChannel(static_cast<unsigned int>(*number)));
}

void ModelSettingsXml::writeOutput(juce::XmlElement& output, const MixerOutputChannelModel& channel)
{
    SettingsXml::setLevel(output, "volume", channel.getVolume());
    output.setAttribute("name", channel.getName());
}

void ModelSettingsXml::readOutput(const juce::XmlElement& output, MixerOutputChannelModel& channel)
{
    if (auto volume = SettingsXml::readNumber(output, "volume").orDefault(0.0))
        channel.setVolume(*volume, false);
    channel.setName(output.getStringAttribute("name"));
}

void ModelSettingsXml::writePreampInputs(juce::XmlElement& inputs, const InputControlModel& model,
                                         bool withInstrument)
{
    for (int i = 0; i < model.getInputCount(); ++i)
    {
        const auto channel = static_cast<std::uint8_t>(i);
        auto* input = inputs.createNewChildElement("input");
        input->setAttribute("index", i);
        input->setAttribute("phantom", model.getParameter(InputControlModel::PHANTOM_POWER, channel));
        input->setAttribute("gain", model.getParameter(InputControlModel::GAIN, channel));
        input->setAttribute("mute", model.getParameter(InputControlModel::MUTE, channel));
        input->setAttribute("link", model.getParameter(InputControlModel::LINK, channel));
        if (withInstrument)
            input->setAttribute("instrument",
                                model.getParameter(InputControlModel::INPUT_BIT_STATE, channel));
    }
}

void ModelSettingsXml::readPreampInputs(const juce::XmlElement& inputs, InputControlModel& model,
                                        bool withInstrument)
{
    struct Attribute
    {
        const char* name;
        InputControlModel::InputControlParameter parameter;
    };
    static const Attribute attributes[] = {{"phantom", InputControlModel::PHANTOM_POWER},
                                           {"gain", InputControlModel::GAIN},
                                           {"mute", InputControlModel::MUTE},
                                           {"link", InputControlModel::LINK},
                                           {"instrument", InputControlModel::INPUT_BIT_STATE}};
    const int count = withInstrument ? 5 : 4;

    for (auto* input : inputs.getChildWithTagNameIterator("input"))
    {
        const auto index = SettingsXml::readIndex(*input, "index", model.getInputCount());
        if (!index)
            continue;
        for (int a = 0; a < count; ++a)
            if (auto value = SettingsXml::readInteger(*input, attributes[a].name).orDefault(0))
                model.setParameter(attributes[a].parameter, static_cast<std::int8_t>(*index), *value);
    }
}

void ModelSettingsXml::writeLoopback(juce::XmlElement& device, const QuorvelInterface& quorvelInterface)
{
    const auto source = quorvelInterface.getLoopbackRoutingSource();
    auto* loopback = device.createNewChildElement("routing")->createNewChildElement("loop-back");
    loopback->setAttribute("type", source.type);
    loopback->setAttribute("index", source.index);
}

void ModelSettingsXml::readLoopback(const juce::XmlElement& routing, QuorvelInterface& quorvelInterface)
{
    const auto* loopback = routing.getChildByName("loop-back");
    if (loopback == nullptr)
        return;
    const auto type = SettingsXml::readInteger(*loopback, "type").orDefault(-1);
    const auto index = SettingsXml::readInteger(*loopback, "index").orDefault(-1);
    if (!type || !index)
        return;
    // Only the source types the routers know, and a channel a router could offer; the routers'
    // source arithmetic is not meant for arbitrary numbers.
    if (*type < VyxTypes::ROUTING_DIRECT || *type > VyxTypes::ROUTING_MIC_INPUT || *index < 0 ||
        *index > maximumSourceIndex)
        return;
    quorvelInterface.setLoopbackRoutingSource({*type, *index});
}

double ModelSettingsXml::panForMode(int mode)
{
    if (mode == InputChannelModel::STEREO_LEFT)
        return 0.0;
    if (mode == InputChannelModel::STEREO_RIGHT)
        return 1.0;
    return 0.5;
}

std::optional<int> ModelSettingsXml::readMode(const juce::XmlElement& input, int defaultMode)
{
    const auto mode = SettingsXml::readInteger(input, "mode").orDefault(defaultMode);
    if (!mode || *mode < 0 || *mode > maximumMode)
        return std::nullopt;
    return mode;
}

} // namespace Product

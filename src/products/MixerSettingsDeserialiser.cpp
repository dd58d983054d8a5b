/*
 * Restores saved device settings by reading XML and calling the setters of the live models.
 * deserialiseDeviceSettings() picks out the sections, and the methods below it handle the
 * channels, preamp inputs and loop-back source. Values pass through readers whose result can still
 * be empty after a default is applied; the setter is then skipped and the model keeps what it has.
 * Within a mixer input the order matters: the mode comes first because the pans depend on it, and
 * the repair of a split pair comes last.
 */
#include "products/MixerSettingsDeserialiser.h"

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"
#include "products/SettingsXml.h"

namespace Product
{

namespace
{
// Highest mode number taken from a file before it is cast to the enum.
constexpr int maximumMode = InputChannelModel::TALKBACK;
constexpr int maximumSourceIndex = 255;

/** The channel's stereo pans: hard left, hard right, else centre. */
double panForMode(int mode)
{
    if (mode == InputChannelModel::STEREO_LEFT)
        return 0.0;
    if (mode == InputChannelModel::STEREO_RIGHT)
        return 1.0;
    return 0.5;
}
} // namespace

void MixerSettingsDeserialiser::deserialiseDeviceSettings(const juce::XmlElement& device, bool)
{
    // These null checks are what allow the restore methods below to dereference their models
    // unchecked.
    if (auto* mixer = device.getChildByName("mixer");
        mixer != nullptr && quorvelInterface.getMixer() != nullptr)
        restoreMixerSettings(*mixer);
    if (auto* system = device.getChildByName("system");
        system != nullptr && quorvelInterface.getSystem() != nullptr)
        restoreSystemElement(*system);
    if (auto* inputs = device.getChildByName("inputs");
        inputs != nullptr && quorvelInterface.getInputControlModel() != nullptr)
        restoreInputSettings(*inputs);
    if (auto* routing = device.getChildByName("routing"))
        restoreLoopback(*routing);
    if (auto* driver = device.getChildByName("driver-settings"))
        deserialiseDriverSettings(*driver);
}

void MixerSettingsDeserialiser::restoreMixerInputsSettings(const juce::XmlElement& mixer)
{
    // Entries are applied in document order. The handling of a right side left as mono relies on
    // this, since it looks at the mode its left side's entry has already set.
    auto& model = *quorvelInterface.getMixer();
    for (auto* input : mixer.getChildWithTagNameIterator("input"))
        if (auto number = SettingsXml::readIndex(*input, "channel", model.getNumInputChannels()))
            restoreMixerInputSettings(*input, *model.getInputChannel(static_cast<unsigned int>(*number)),
                                      *number);
}

void MixerSettingsDeserialiser::restoreMixerInputSettings(const juce::XmlElement& input,
                                                          InputChannelModel& channel, int channelNumber)
{
    // Host playback defaults to its side of the stereo pair, everything else to mono.
    const bool hostPlayback = channel.getInputType() == VyxTypes::DAW_INPUT;
    // For host playback, channel 6 defaults to the left side and channel 7 to the right.
    const int defaultMode = hostPlayback ? ((channelNumber % 2) == 0 ? InputChannelModel::STEREO_LEFT
                                                                     : InputChannelModel::STEREO_RIGHT)
                                         : InputChannelModel::MONO;
    const auto mode = SettingsXml::readInteger(input, "mode").orDefault(defaultMode);
    // A right side saved as mono beside a linked left side was left behind when the pair was linked
    // from one side only; the left side's entry has linked the pair again, and this side follows it
    // rather than splitting it.
    auto* left =
        quorvelInterface.getMixer()->getLinkedChannelForInput(static_cast<unsigned int>(channelNumber));
    // Suppose channel 2 is saved as STEREO_LEFT and channel 3 as MONO. Restoring 2 has made 3
    // STEREO_RIGHT, so all four conditions hold for 3 and its saved mono mode is ignored.
    const bool leftBehind = mode && *mode == InputChannelModel::MONO &&
                            channel.getMode() == InputChannelModel::STEREO_RIGHT && left != nullptr &&
                            left->getMode() == InputChannelModel::STEREO_LEFT;
    // A number outside the range leaves the current mode in place.
    if (mode && *mode >= 0 && *mode <= maximumMode && !leftBehind)
        channel.setMode(static_cast<InputChannelModel::Mode>(*mode));

    // Without the attribute this passes an empty name, replacing any earlier one.
    channel.setName(input.getStringAttribute("name"));

    // The condition tests whether a value was read, not whether it is true, so a saved or default
    // false is written too and switches the boost off.
    if (withInputOptions && channel.canSetInputGainBoost())
        if (auto boost = SettingsXml::readFlag(input, "gain-boost").orDefault(false))
            channel.setInputGainBoost(*boost);
    if (withInputOptions && channel.canSetPolarity())
        if (auto polarity = SettingsXml::readFlag(input, "polarity").orDefault(false))
            channel.setPolarity(*polarity);

    // This pair falls back to 0 dB and the other channels to the minimum level, so a file without
    // levels still leaves the first playback pair audible.
    const bool firstDawPair = channelNumber == firstDawPairLeft || channelNumber == firstDawPairLeft + 1;
    // The default pan follows the channel's present mode, not the saved number, which may have
    // been refused above.
    ModelSettingsXml::readMixes(input, channel, quorvelInterface.getMixer()->getNumStereoMixes(),
                                firstDawPair ? 0.0 : MixerNode::minimumVolumeDB,
                                panForMode(static_cast<int>(channel.getMode())));

    if (leftBehind)
    {
        // Its pans and cut were those of a mono channel; the pair's are hard right and the left's cut.
        channel.setAllPans(panForMode(InputChannelModel::STEREO_RIGHT));
        channel.setCut(left->getCut());
    }
    else if (auto cut = SettingsXml::readFlag(input, "cut").orDefault(false))
    {
        channel.setCut(*cut);
    }
}

void MixerSettingsDeserialiser::restoreMixerOutputsSettings(const juce::XmlElement& mixer)
{
    auto& model = *quorvelInterface.getMixer();
    for (auto* output : mixer.getChildWithTagNameIterator("output"))
        if (auto number = SettingsXml::readIndex(*output, "channel", model.getNumOutputChannels()))
            restoreMixerOutputSettings(*output, *model.getOutputChannel(static_cast<unsigned int>(*number)));
}

void MixerSettingsDeserialiser::restoreMixerOutputSettings(const juce::XmlElement& output,
                                                           MixerOutputChannelModel& channel)
{
    // The default of 0.0 is still a value, so an output without a volume is set to 0.0 rather than
    // left alone.
    if (auto volume = SettingsXml::readNumber(output, "volume").orDefault(0.0))
        channel.setVolume(*volume, false);
    channel.setName(output.getStringAttribute("name"));
}

void MixerSettingsDeserialiser::restoreInputSettings(const juce::XmlElement& inputs)
{
    ModelSettingsXml::readPreampInputs(inputs, *quorvelInterface.getInputControlModel(), withInputOptions);
}

void MixerSettingsDeserialiser::restoreLoopback(const juce::XmlElement& routing)
{
    const auto* loopback = routing.getChildByName("loop-back");
    // Without this element the present loop-back source stays as it is.
    if (loopback == nullptr)
        return;
    const auto type = SettingsXml::readInteger(*loopback, "type").orDefault(-1);
    // A missing index becomes -1, which the range check below turns away; 0 to 255 pass.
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

} // namespace Product

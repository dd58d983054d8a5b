/*
 * Reads a saved device element and applies it to the live models section by section: blend, mixer
 * inputs, preamplifier inputs, then driver settings. A section is skipped when its element or its
 * model is missing, so a partial file changes just what it covers. Channel pairing comes from the
 * channel number, not from the file.
 */
#include "products/zel4/Zel4SettingsDeserialiser.h"

#include <algorithm>

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"
#include "products/SettingsXml.h"

namespace Product
{

namespace
{
// The ranges of the big knob that sets them.
constexpr int maximumBlend = 127;
constexpr int maximumMonitorPan = 100;
constexpr int firstLinkedChannel = 2;
constexpr int lastLinkedChannel = 5;
constexpr int firstLoopbackChannel = 4;
} // namespace

void Zel4SettingsDeserialiser::deserialiseDeviceSettings(const juce::XmlElement& device, bool)
{
    if (auto* blend = device.getChildByName("blend-mixer"))
        if (auto* model = quorvelInterface.getBlendMixerModel())
        {
            // The default equals the blend set by Zel4Defaults, so keep the two in step. Values
            // outside the range are pulled to its nearest end: 200 is set as 127 and -5 as 0.
            if (auto value = SettingsXml::readInteger(*blend, "blend").orDefault(127))
                model->setInputDawBlend(std::clamp(*value, 0, maximumBlend));
            if (auto value = SettingsXml::readInteger(*blend, "monitor-pan").orDefault(50))
                model->setMonitorPan(std::clamp(*value, 0, maximumMonitorPan));
        }

    if (auto* mixer = device.getChildByName("mixer"))
        if (auto* model = quorvelInterface.getMixer())
            for (auto* input : mixer->getChildWithTagNameIterator("input"))
                if (auto number = SettingsXml::readIndex(*input, "channel", model->getNumInputChannels()))
                    restoreMixerInputSettings(
                        *input, *model->getInputChannel(static_cast<unsigned int>(*number)), *number);

    if (auto* inputs = device.getChildByName("inputs");
        inputs != nullptr && quorvelInterface.getInputControlModel())
        restoreInputSettings(*inputs);

    if (auto* driver = device.getChildByName("driver-settings"))
        deserialiseDriverSettings(*driver);
}

void Zel4SettingsDeserialiser::restoreMixerInputSettings(const juce::XmlElement& input,
                                                         InputChannelModel& channel, int channelNumber)
{
    // Channels 2 and 4 become left sides, 3 and 5 right sides. Microphones 0 and 1 keep the mode
    // they have.
    if (channelNumber >= firstLinkedChannel && channelNumber <= lastLinkedChannel)
        channel.setMode((channelNumber % 2) == 0 ? InputChannelModel::STEREO_LEFT
                                                 : InputChannelModel::STEREO_RIGHT);

    channel.setName(input.getStringAttribute("name"));

    // Channels 4 and 5 fall back to 0.0 dB and the others to the minimum volume, in line with the
    // factory settings where the loop-back return alone is at unity.
    const bool loopbackReturn = channelNumber >= firstLoopbackChannel && channelNumber <= lastLinkedChannel;
    // The mixer is used without a test because deserialiseDeviceSettings calls this method only
    // after finding one; another caller must make sure of that too.
    ModelSettingsXml::readMixes(input, channel, quorvelInterface.getMixer()->getNumStereoMixes(),
                                loopbackReturn ? 0.0 : MixerNode::minimumVolumeDB, 0.5);
}

void Zel4SettingsDeserialiser::restoreInputSettings(const juce::XmlElement& inputs)
{
    ModelSettingsXml::readPreampInputs(inputs, *quorvelInterface.getInputControlModel(), false);
}

} // namespace Product

/*
 * Turns the current state of a mixer product into children of a "device" element.
 * serialiseDeviceSettings fixes the order and hands over to the product's own mixer and system
 * writers; the mixer input and output methods are there for that mixer writer to fill its element.
 * Mixes and preamplifiers go through ModelSettingsXml, and withInputOptions decides which optional
 * attributes can appear.
 */
#include "products/MixerSettingsSerialiser.h"

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"
#include "products/SettingsXml.h"

namespace Product
{

void MixerSettingsSerialiser::serialiseDeviceSettings(juce::XmlElement& device)
{
    // The methods below dereference the mixer and the input control model without testing them, so
    // these checks keep a null pointer away from them.
    if (quorvelInterface.getMixer() != nullptr)
        serialiseMixerSettings(device);
    if (quorvelInterface.getSystem() != nullptr)
        serialiseSystemSettings(device);
    if (quorvelInterface.getInputControlModel() != nullptr)
        serialiseInputSettings(device);

    const auto source = quorvelInterface.getLoopbackRoutingSource();
    auto* loopback = device.createNewChildElement("routing")->createNewChildElement("loop-back");
    loopback->setAttribute("type", source.type);
    loopback->setAttribute("index", source.index);

    // Does nothing unless a product overrides it, since the version in this class is empty.
    serialiseDriverSettings(device);
}

void MixerSettingsSerialiser::serialiseMixerInputsSettings(juce::XmlElement& mixer)
{
    const auto& model = *quorvelInterface.getMixer();
    for (int i = 0; i < model.getNumInputChannels(); ++i)
    {
        auto* input = mixer.createNewChildElement("input");
        // Numbering starts at 0 and follows the model's own index, so four inputs give channels 0
        // to 3.
        input->setAttribute("channel", i);
        serialiseMixerInputSettings(*input, *model.getInputChannel(static_cast<unsigned int>(i)));
    }
}

void MixerSettingsSerialiser::serialiseMixerInputSettings(juce::XmlElement& input,
                                                          const InputChannelModel& channel)
{
    input.setAttribute("mode", static_cast<int>(channel.getMode()));
    input.setAttribute("name", channel.getName());
    SettingsXml::setFlag(input, "cut", channel.getCut());
    // Both conditions must hold: the product keeps the option and this channel has it. Otherwise
    // the attribute is absent rather than written as off.
    if (withInputOptions && channel.canSetInputGainBoost())
        SettingsXml::setFlag(input, "gain-boost", channel.getInputGainBoost());
    if (withInputOptions && channel.canSetPolarity())
        SettingsXml::setFlag(input, "polarity", channel.getPolarity());
    ModelSettingsXml::writeMixes(input, channel, quorvelInterface.getMixer()->getNumStereoMixes());
}

void MixerSettingsSerialiser::serialiseMixerOutputsSettings(juce::XmlElement& mixer)
{
    const auto& model = *quorvelInterface.getMixer();
    for (int i = 0; i < model.getNumOutputChannels(); ++i)
    {
        auto* output = mixer.createNewChildElement("output");
        output->setAttribute("channel", i);
        serialiseMixerOutputSettings(*output, *model.getOutputChannel(static_cast<unsigned int>(i)));
    }
}

void MixerSettingsSerialiser::serialiseMixerOutputSettings(juce::XmlElement& output,
                                                           const MixerOutputChannelModel& channel)
{
    SettingsXml::setLevel(output, "volume", channel.getVolume());
    output.setAttribute("name", channel.getName());
}

void MixerSettingsSerialiser::serialiseInputSettings(juce::XmlElement& device)
{
    // The "device" element owns the new child, so there is nothing to delete here.
    ModelSettingsXml::writePreampInputs(*device.createNewChildElement("inputs"),
                                        *quorvelInterface.getInputControlModel(), withInputOptions);
}

} // namespace Product

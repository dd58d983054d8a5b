/*
 * Writes the current model values into a device element, using the element names that
 * Zel4SettingsDeserialiser looks up, so a renamed element or attribute must change in both. Values
 * are read when the call is made, and the models are not changed.
 */
#include "products/zel4/Zel4SettingsSerialiser.h"

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"

namespace Product
{

void Zel4SettingsSerialiser::serialiseDeviceSettings(juce::XmlElement& device)
{
    // Created before the model is tested, so the element is present, without attributes, even when
    // there is no blend mixer. The mixer and inputs elements need their models.
    auto& blend = *device.createNewChildElement("blend-mixer");
    if (const auto* model = quorvelInterface.getBlendMixerModel())
    {
        blend.setAttribute("blend", model->getInputDawBlend());
        blend.setAttribute("monitor-pan", model->getMonitorPan());
    }

    if (const auto* mixer = quorvelInterface.getMixer())
    {
        auto& element = *device.createNewChildElement("mixer");
        for (int i = 0; i < mixer->getNumInputChannels(); ++i)
        {
            auto* input = element.createNewChildElement("input");
            // The reader finds the channel by this number, not by the element's position.
            input->setAttribute("channel", i);
            serialiseMixerInputSettings(*input, *mixer->getInputChannel(static_cast<unsigned int>(i)));
        }
    }

    if (quorvelInterface.getInputControlModel() != nullptr)
        serialiseInputSettings(device);

    device.createNewChildElement("routing")->createNewChildElement("loop-back");
    serialiseDriverSettings(device);
}

void Zel4SettingsSerialiser::serialiseMixerInputSettings(juce::XmlElement& input,
                                                         const InputChannelModel& channel)
{
    // The stereo mode is not saved, because the reader sets it from the channel number.
    input.setAttribute("name", channel.getName());
    ModelSettingsXml::writeMixes(input, channel, quorvelInterface.getMixer()->getNumStereoMixes());
}

void Zel4SettingsSerialiser::serialiseInputSettings(juce::XmlElement& device)
{
    ModelSettingsXml::writePreampInputs(*device.createNewChildElement("inputs"),
                                        *quorvelInterface.getInputControlModel(), false);
}

} // namespace Product

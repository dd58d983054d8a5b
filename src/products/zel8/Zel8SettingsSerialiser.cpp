#include "products/zel8/Zel8SettingsSerialiser.h"

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "products/ModelSettingsXml.h"
#include "products/SettingsXml.h"

namespace Product
{

void Zel8SettingsSerialiser::serialiseDeviceSettings(juce::XmlElement& device)
{
    if (quorvelInterface.getMixer() != nullptr)
        serialiseMixerSettings(device);
    if (quorvelInterface.getSystem() != nullptr)
        serialiseSystemSettings(device);
    if (quorvelInterface.getInputControlModel() != nullptr)
        serialiseInputSettings(device);
    ModelSettingsXml::writeLoopback(device, quorvelInterface);
    serialiseDriverSettings(device);
}

void Zel8SettingsSerialiser::serialiseMixerSettings(juce::XmlElement& device)
{
    auto& mixer = *device.createNewChildElement("mixer");
    SettingsXml::setFlag(mixer, "artistMixEnabled", quorvelInterface.getMixer()->isArtistMixEnabled());
    serialiseMixerInputsSettings(mixer);
    serialiseMixerOutputsSettings(mixer);
}

void Zel8SettingsSerialiser::serialiseMixerInputsSettings(juce::XmlElement& mixer)
{
    ModelSettingsXml::writeMixerInputs(mixer, *quorvelInterface.getMixer(), false);
}

void Zel8SettingsSerialiser::serialiseMixerInputSettings(juce::XmlElement& input,
                                                         const InputChannelModel& channel)
{
    ModelSettingsXml::writeMixerInput(input, channel, quorvelInterface.getMixer()->getNumStereoMixes(),
                                      false);
}

void Zel8SettingsSerialiser::serialiseMixerOutputsSettings(juce::XmlElement& mixer)
{
    ModelSettingsXml::writeMixerOutputs(mixer, *quorvelInterface.getMixer());
}

void Zel8SettingsSerialiser::serialiseMixerOutputSettings(juce::XmlElement& output,
                                                          const MixerOutputChannelModel& channel)
{
    ModelSettingsXml::writeOutput(output, channel);
}

void Zel8SettingsSerialiser::serialiseSystemSettings(juce::XmlElement& device)
{
    device.createNewChildElement("system");
}

void Zel8SettingsSerialiser::serialiseInputSettings(juce::XmlElement& device)
{
    ModelSettingsXml::writePreampInputs(*device.createNewChildElement("inputs"),
                                        *quorvelInterface.getInputControlModel(), false);
}

} // namespace Product

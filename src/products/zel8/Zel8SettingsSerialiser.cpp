/*
 * Writes the mixer settings under the names the deserialiser reads back, plus an empty system
 * element.
 */
#include "products/zel8/Zel8SettingsSerialiser.h"

#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/SettingsXml.h"

namespace Product
{

void Zel8SettingsSerialiser::serialiseMixerSettings(juce::XmlElement& device)
{
    // The device element owns the new child, so the reference stays valid while device keeps it.
    auto& mixer = *device.createNewChildElement("mixer");
    SettingsXml::setFlag(mixer, "artistMixEnabled", quorvelInterface.getMixer()->isArtistMixEnabled());
    serialiseMixerInputsSettings(mixer);
    serialiseMixerOutputsSettings(mixer);
}

void Zel8SettingsSerialiser::serialiseSystemSettings(juce::XmlElement& device)
{
    device.createNewChildElement("system");
}

} // namespace Product

/*
 * Restores the artist mix switch, then the mixer's inputs and outputs.
 */
#include "products/zel8/Zel8SettingsDeserialiser.h"

#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "products/SettingsXml.h"

namespace Product
{

void Zel8SettingsDeserialiser::restoreMixerSettings(const juce::XmlElement& mixer)
{
    // The condition tests for a value, not for true, so a stored false is applied too.
    if (auto enabled = SettingsXml::readFlag(mixer, "artistMixEnabled").orDefault(false))
        quorvelInterface.getMixer()->setArtistMixEnable(*enabled);
    restoreMixerInputsSettings(mixer);
    restoreMixerOutputsSettings(mixer);
}

} // namespace Product

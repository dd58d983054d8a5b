#pragma once

#include "products/SettingsSerialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;

namespace Product
{

/** What the writers of the products with a full software mixer (ZEL 16, ZEL 8) share: the order of
    the "device" element, the mixer inputs and outputs, the preamplifier "inputs" and the loop-back
    source. The product writes its own "mixer" and "system" elements around these. */
class MixerSettingsSerialiser : public SettingsSerialiser
{
public:
    /** "mixer", "system" and "inputs" where the interface has those models, then "routing". */
    void serialiseDeviceSettings(juce::XmlElement& device) override;
    void serialiseDriverSettings(juce::XmlElement&) override {}

    virtual void serialiseMixerSettings(juce::XmlElement& device) = 0;
    virtual void serialiseSystemSettings(juce::XmlElement& device) = 0;

    /** One "input" per mixer input, numbered by "channel". */
    void serialiseMixerInputsSettings(juce::XmlElement& mixer);
    /** "mode", "name", "cut", gain boost and polarity where the product keeps them, then the mixes. */
    void serialiseMixerInputSettings(juce::XmlElement& input, const InputChannelModel& channel);
    /** One "output" per mix output, numbered by "channel". */
    void serialiseMixerOutputsSettings(juce::XmlElement& mixer);
    void serialiseMixerOutputSettings(juce::XmlElement& output, const MixerOutputChannelModel& channel);
    /** The preamplifiers, with the instrument input where the product keeps the input options. */
    void serialiseInputSettings(juce::XmlElement& device);

protected:
    /** keepsInputOptions: the product keeps gain boost, polarity and the instrument input. */
    MixerSettingsSerialiser(const QuorvelInterface& interfaceToSave, bool keepsInputOptions)
        : quorvelInterface(interfaceToSave), withInputOptions(keepsInputOptions)
    {
    }

    const QuorvelInterface& quorvelInterface;

private:
    const bool withInputOptions;
};

} // namespace Product

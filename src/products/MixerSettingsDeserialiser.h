#pragma once

#include "products/SettingsDeserialiser.h"

class InputChannelModel;
class MixerOutputChannelModel;
class QuorvelInterface;

namespace Product
{

/** What the readers of the products with a full software mixer (ZEL 16, ZEL 8) share: the order in
    which the "device" element is applied, the mixer inputs and outputs, the preamplifier "inputs"
    and the loop-back source. Every value is checked on its own: an element naming no channel or
    index of this device is skipped, and a value that is not a finite number leaves that one setting
    alone; the rest still restores. */
class MixerSettingsDeserialiser : public SettingsDeserialiser
{
public:
    /** "mixer", "system", "inputs" and "routing", each where the file and the interface have it. */
    void deserialiseDeviceSettings(const juce::XmlElement& device, bool restoringState) override;
    void deserialiseDriverSettings(const juce::XmlElement&) override {}

    virtual void restoreMixerSettings(const juce::XmlElement& mixer) = 0;

    /** Every "input" that names a mixer input. */
    void restoreMixerInputsSettings(const juce::XmlElement& mixer);
    /** Mode, name, gain boost and polarity where the product keeps them, the mixes, then cut. A right
        side saved mono beside a left side the file has linked keeps the pair linked, panned hard
        right, with the left side's cut. */
    void restoreMixerInputSettings(const juce::XmlElement& input, InputChannelModel& channel,
                                   int channelNumber);
    /** Every "output" that names a mix output. */
    void restoreMixerOutputsSettings(const juce::XmlElement& mixer);
    void restoreMixerOutputSettings(const juce::XmlElement& output, MixerOutputChannelModel& channel);
    void restoreInputSettings(const juce::XmlElement& inputs);

protected:
    /** firstPlaybackPairLeft: the host-playback pair starting here is on the main mix at unity unless
        the file says otherwise. keepsInputOptions: the product keeps gain boost, polarity and the
        instrument input. */
    MixerSettingsDeserialiser(QuorvelInterface& interfaceToRestore, int firstPlaybackPairLeft,
                              bool keepsInputOptions)
        : quorvelInterface(interfaceToRestore), firstDawPairLeft(firstPlaybackPairLeft),
          withInputOptions(keepsInputOptions)
    {
    }

    /** The product's "system" element; by default it carries nothing to restore. */
    virtual void restoreSystemElement(const juce::XmlElement&) {}

    QuorvelInterface& quorvelInterface;

private:
    void restoreLoopback(const juce::XmlElement& routing);

    const int firstDawPairLeft;
    const bool withInputOptions;
};

} // namespace Product

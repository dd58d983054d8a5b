#pragma once

#include <juce_core/juce_core.h>

class InputChannelModel;
class InputControlModel;

namespace Product
{

/** The element handlers that every product's "device" element shares: the "mix" children of a mixer
    input and the preamplifier "inputs". Reading skips what names nothing on this device and leaves
    alone a value it cannot read. */
class ModelSettingsXml
{
public:
    /** One "mix" (index, volume, pan) per stereo mix. */
    static void writeMixes(juce::XmlElement& input, const InputChannelModel& channel, int numStereoMixes);
    /** Applies every "mix" that names a stereo mix: volume, then pan. */
    static void readMixes(const juce::XmlElement& input, InputChannelModel& channel, int numStereoMixes,
                          double mainMixVolumeDefault, double mainMixPanDefault);

    /** One "input" per preamplifier: index, phantom, gain, mute, link and, when asked, the bit-state
        word as "instrument". */
    static void writePreampInputs(juce::XmlElement& inputs, const InputControlModel& model,
                                  bool withInstrument);
    /** Writes each input's settings to the device. A right input saved unlinked beside a linked left
        input takes the left input's link and mute, so the pair comes back whole. */
    static void readPreampInputs(const juce::XmlElement& inputs, InputControlModel& model,
                                 bool withInstrument);
};

} // namespace Product

#pragma once

#include <optional>

#include <juce_core/juce_core.h>

class InputChannelModel;
class InputControlModel;
class MixerModel;
class MixerOutputChannelModel;
class QuorvelInterface;

namespace Product
{

/** The element handlers that several products' "device" elements share: the "mix" children of a
    mixer input, a mix output, the preamplifier "inputs" and the loop-back source. Reading skips
    what names nothing on this device and leaves alone a value it cannot read. */
class ModelSettingsXml
{
public:
    /** One "mix" (index, volume, pan) per stereo mix. */
    static void writeMixes(juce::XmlElement& input, const InputChannelModel& channel, int numStereoMixes);
    /** Applies every "mix" that names a stereo mix: volume, then pan. */
    static void readMixes(const juce::XmlElement& input, InputChannelModel& channel, int numStereoMixes,
                          double mainMixVolumeDefault, double mainMixPanDefault);

    /** One "input" per mixer input, numbered by "channel", each as writeMixerInput writes it. */
    static void writeMixerInputs(juce::XmlElement& mixer, const MixerModel& model, bool withInputOptions);
    /** "mode", "name", "cut", when asked "gain-boost" and "polarity" where the channel has them,
        then its mixes. */
    static void writeMixerInput(juce::XmlElement& input, const InputChannelModel& channel, int numStereoMixes,
                                bool withInputOptions);
    /** Applies every "input" that names a mixer input, as readMixerInput reads it. */
    static void readMixerInputs(const juce::XmlElement& mixer, MixerModel& model, int firstDawPairLeft,
                                bool withInputOptions);
    /** Mode (host playback defaults to its stereo side, the rest to mono), name, when asked gain
        boost and polarity, the mixes and cut. The host-playback pair starting at firstDawPairLeft is on the
       main mix at unity unless the file says otherwise. */
    static void readMixerInput(const juce::XmlElement& input, InputChannelModel& channel, int channelNumber,
                               int numStereoMixes, int firstDawPairLeft, bool withInputOptions);

    /** One "output" per mix output, numbered by "channel", each as writeOutput writes it. */
    static void writeMixerOutputs(juce::XmlElement& mixer, const MixerModel& model);
    /** Applies every "output" that names a mix output. */
    static void readMixerOutputs(const juce::XmlElement& mixer, MixerModel& model);

    /** "volume" and "name". */
    static void writeOutput(juce::XmlElement& output, const MixerOutputChannelModel& channel);
    static void readOutput(const juce::XmlElement& output, MixerOutputChannelModel& channel);

    /** One "input" per preamplifier: index, phantom, gain, mute, link and, when asked, the bit-state
        word as "instrument". */
    static void writePreampInputs(juce::XmlElement& inputs, const InputControlModel& model,
                                  bool withInstrument);
    static void readPreampInputs(const juce::XmlElement& inputs, InputControlModel& model,
                                 bool withInstrument);

    /** "routing" holding "loop-back" with the loop-back source's type and index. */
    static void writeLoopback(juce::XmlElement& device, const QuorvelInterface& quorvelInterface);
    static void readLoopback(const juce::XmlElement& routing, QuorvelInterface& quorvelInterface);

    /** The channel's stereo pans: hard left, hard right, else centre. */
    static double panForMode(int mode);
    /** Mode 0 to 3 from the attribute, the default when it is missing, nothing when unreadable. */
    static std::optional<int> readMode(const juce::XmlElement& input, int defaultMode);
};

} // namespace Product

/*
 * Moves mix levels and preamplifier settings between the models and their XML elements, in
 * matching write and read pairs. Writing walks the model by index; reading walks the elements
 * instead, so they may come in any order and a channel or mix without an element stays as it is.
 * The preamplifier reader goes over the elements twice, first to index them and then to apply
 * them, because a right input may need values from its left neighbour.
 */
#include "products/ModelSettingsXml.h"

#include <map>

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerNode.h"
#include "products/SettingsXml.h"

namespace Product
{

void ModelSettingsXml::writeMixes(juce::XmlElement& input, const InputChannelModel& channel,
                                  int numStereoMixes)
{
    for (int mix = 0; mix < numStereoMixes; ++mix)
    {
        auto* element = input.createNewChildElement("mix");
        element->setAttribute("index", mix);
        SettingsXml::setLevel(*element, "volume", channel.getVolumeDB(mix));
        SettingsXml::setLevel(*element, "pan", channel.getPan(mix));
    }
}

void ModelSettingsXml::readMixes(const juce::XmlElement& input, InputChannelModel& channel,
                                 int numStereoMixes, double mainMixVolumeDefault, double mainMixPanDefault)
{
    for (auto* element : input.getChildWithTagNameIterator("mix"))
    {
        // The index is checked against the number of mixes here, so a surplus "mix" is skipped and
        // the others still apply.
        const auto mix = SettingsXml::readIndex(*element, "index", numStereoMixes);
        if (!mix)
            continue;
        const bool mainMix = *mix == 0;
        // Mix 0 is the main mix and takes the caller's default; the other mixes fall back to
        // minimumVolumeDB. An empty result leaves the current volume untouched.
        if (auto volume = SettingsXml::readNumber(*element, "volume")
                              .orDefault(mainMix ? mainMixVolumeDefault : MixerNode::minimumVolumeDB))
            channel.setVolumeDB(*mix, *volume);
        if (auto pan = SettingsXml::readNumber(*element, "pan").orDefault(mainMix ? mainMixPanDefault : 0.5))
            channel.setPan(*mix, *pan);
    }
}

void ModelSettingsXml::writePreampInputs(juce::XmlElement& inputs, const InputControlModel& model,
                                         bool withInstrument)
{
    for (int i = 0; i < model.getInputCount(); ++i)
    {
        const auto channel = static_cast<std::uint8_t>(i);
        auto* input = inputs.createNewChildElement("input");
        input->setAttribute("index", i);
        input->setAttribute("phantom", model.getParameter(InputControlModel::PHANTOM_POWER, channel));
        input->setAttribute("gain", model.getParameter(InputControlModel::GAIN, channel));
        input->setAttribute("mute", model.getParameter(InputControlModel::MUTE, channel));
        input->setAttribute("link", model.getParameter(InputControlModel::LINK, channel));
        if (withInstrument)
            input->setAttribute("instrument",
                                model.getParameter(InputControlModel::INPUT_BIT_STATE, channel));
    }
}

void ModelSettingsXml::readPreampInputs(const juce::XmlElement& inputs, InputControlModel& model,
                                        bool withInstrument)
{
    struct Attribute
    {
        const char* name;
        InputControlModel::InputControlParameter parameter;
    };
    static const Attribute attributes[] = {{"phantom", InputControlModel::PHANTOM_POWER},
                                           {"gain", InputControlModel::GAIN},
                                           {"mute", InputControlModel::MUTE},
                                           {"link", InputControlModel::LINK},
                                           {"instrument", InputControlModel::INPUT_BIT_STATE}};
    // "instrument" must stay last in the table: a count of 4 cuts it off, and a saved "instrument"
    // attribute is then not applied.
    const int count = withInstrument ? 5 : 4;

    // Built before anything is applied, since a left input may stand after its right one in the
    // file. emplace keeps the first element when an index repeats.
    std::map<int, const juce::XmlElement*> byIndex;
    for (auto* input : inputs.getChildWithTagNameIterator("input"))
        if (const auto index = SettingsXml::readIndex(*input, "index", model.getInputCount()))
            byIndex.emplace(*index, input);
    const auto linked = [](const juce::XmlElement& input)
    {
        // When no number comes back, the input counts as unlinked.
        return SettingsXml::readInteger(input, "link").orDefault(0).value_or(0) != 0;
    };

    for (auto* input : inputs.getChildWithTagNameIterator("input"))
    {
        const auto index = SettingsXml::readIndex(*input, "index", model.getInputCount());
        if (!index)
            continue;
        // A right input saved unlinked beside a linked left input was left behind when the pair was
        // linked from one side only: it takes the left input's link and mute, or restoring it would
        // split the pair again on the device's report.
        const juce::XmlElement* pairLeft = nullptr;
        // Pairs are 0 and 1, 2 and 3 and so on, so only an odd index can be a right input: index 3
        // looks at 2, while index 2 does not borrow from 1.
        if (const auto left = byIndex.find(*index - 1);
            *index % 2 == 1 && left != byIndex.end() && linked(*left->second) && !linked(*input))
            pairLeft = left->second;
        for (int a = 0; a < count; ++a)
        {
            const auto parameter = attributes[a].parameter;
            // The other parameters still come from the right input's own element. With link 1,
            // mute 0 on the left and link 0, mute 1 on the right, the right input gets link 1,
            // mute 0.
            const bool fromLeft = pairLeft != nullptr && (parameter == InputControlModel::LINK ||
                                                          parameter == InputControlModel::MUTE);
            // The attributes share the default 0; when no value comes back at all, setParameter is
            // not called.
            if (auto value =
                    SettingsXml::readInteger(fromLeft ? *pairLeft : *input, attributes[a].name).orDefault(0))
                model.setParameter(parameter, static_cast<std::int8_t>(*index), *value);
        }
    }
}

} // namespace Product

/*
 * Reads saved mixer, monitor and system settings from XML and applies them to the live models.
 * Text is first turned into an optional value, and a setter is called when there is one, so an
 * unknown word usually leaves the current setting alone, whereas a missing attribute often has a
 * default. The mixer and the system are dereferenced unchecked and must exist before these methods
 * run. Output routing is restored pair by pair, each pair in stereo, mono or default mode.
 */
#include "products/zelrack/ZelRackSettingsDeserialiser.h"

#include "model/MixerModel.h"
#include "model/MonitorControllerModel.h"
#include "model/QuorvelInterface.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/SettingsXml.h"

namespace Product
{

namespace
{
// Covers the words valid in both stereo and mono mode. The comparison is exact, so "CueA" gives
// nothing.
std::optional<VyxTypes::RoutingSource> cueOrDirect(const juce::String& text)
{
    if (text == "cuea")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 0};
    if (text == "cueb")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 1};
    if (text == "cuec")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 2};
    if (text == "cued")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 3};
    if (text == "direct")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, 0};
    return std::nullopt;
}

/** "adat" 0, "spdif" 1, other words nothing; a missing attribute is S/PDIF. */
std::optional<SystemModel::OpticalMode> opticalMode(const juce::XmlElement& system, const char* name)
{
    // A file without the attribute therefore ends in S/PDIF, unlike the factory settings, which
    // choose ADAT.
    if (!system.hasAttribute(name))
        return SystemModel::SPDIF;
    const auto text = system.getStringAttribute(name);
    if (text == "adat")
        return SystemModel::ADAT;
    if (text == "spdif")
        return SystemModel::SPDIF;
    return std::nullopt;
}
} // namespace

std::optional<VyxTypes::RoutingSource>
ZelRackSettingsDeserialiser::stereoSourceFromText(const juce::String& text)
{
    if (text == "main-speakers")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_MAIN_MIX, 0};
    if (text == "alt-speakers-1")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_ALT_SPEAKERS, 0};
    if (text == "alt-speakers-2")
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_ALT_SPEAKERS, 1};
    // Words that are not speaker sources are passed on, so cue and direct names work here as well.
    return cueOrDirect(text);
}

std::optional<VyxTypes::RoutingSource>
ZelRackSettingsDeserialiser::monoSourceFromText(const juce::String& text)
{
    // Main and alternative speakers are left out on purpose of the word list: "main-speakers"
    // gives nothing in mono mode.
    return cueOrDirect(text);
}

void ZelRackSettingsDeserialiser::restoreMixerSettings(const juce::XmlElement& mixer)
{
    // The monitor controller goes first: moving the talkback input sets the channel it leaves, and the
    // stereo partner of the one it takes, to mono. Applied after the channels, that would undo the
    // modes the file holds for them; applied before, the file's modes are what remains.
    if (auto* monitor = mixer.getChildByName("monitor-controller");
        monitor != nullptr && quorvelInterface.getMixer()->getMonitorController() != nullptr)
        restoreMonitorControllerSettings(*monitor);
    restoreMixerInputsSettings(mixer);
    restoreMixerOutputsSettings(mixer);
}

void ZelRackSettingsDeserialiser::restoreMonitorControllerSettings(const juce::XmlElement& element)
{
    auto& monitor = *quorvelInterface.getMixer()->getMonitorController();

    // getChildByName returns nullptr when there is no such child, and that is handed on as it is.
    monitor.setInputDeviceStateXml(element.getChildByName("DEVICESETUP"));

    if (auto dim = SettingsXml::readNumber(element, "dim-attenuation").orDefault(-15.0))
        monitor.setDimAttenuation(*dim);
    if (auto talkback = SettingsXml::readInteger(element, "talkback-input").orDefault(-1))
        monitor.setTalkbackInput(*talkback);
    if (auto trim = SettingsXml::readNumber(element, "alt-monitor-trim").orDefault(0.0))
        monitor.setAltMonTrim(*trim);
    if (auto monoMode = SettingsXml::readInteger(element, "mono-mode").orDefault(0))
        if (MonitorControllerModel::isValidMonoMode(*monoMode))
            monitor.setMonoMode(static_cast<MonitorControllerModel::MonoMode>(*monoMode));
}

void ZelRackSettingsDeserialiser::restoreSystemSettings(const juce::XmlElement& element, bool)
{
    auto& system = *quorvelInterface.getSystem();

    if (auto mode = opticalMode(element, "optical-input-1-mode"))
        system.setOpticalInputMode(0, *mode);
    if (auto mode = opticalMode(element, "optical-input-2-mode"))
        system.setOpticalInputMode(1, *mode);
    if (auto mode = opticalMode(element, "optical-output-1-mode"))
        system.setOpticalOutputMode(0, *mode);
    if (auto mode = opticalMode(element, "optical-output-2-mode"))
        system.setOpticalOutputMode(1, *mode);

    const int pairs = system.getNumStereoOutputs();
    int taken = 0;
    for (auto* routing : element.getChildWithTagNameIterator("routing"))
    {
        // Limits the number of elements looked at, counting those with an unusable index too. With
        // four pairs, a fifth routing element ends the loop even if an earlier one was skipped.
        if (taken++ >= pairs)
            break;
        // The file counts pairs but the model is looked up by output, so pair 3 becomes output 6,
        // its left side. If two elements name the same pair, the later one is applied over the
        // earlier.
        if (auto pair = SettingsXml::readIndex(*routing, "index", pairs))
            if (auto* model = system.getStereoOutputRouting(static_cast<unsigned int>(2 * *pair)))
                restoreSystemRoutingSettings(*routing, *model);
    }

    // Without the attribute the clock stays as it is; with it, any word other than "optical1" or
    // "optical2" selects the internal clock.
    if (element.hasAttribute("preferred-clock"))
    {
        const auto clock = element.getStringAttribute("preferred-clock");
        system.setPreferredClockSource(clock == "optical1"   ? SystemModel::OPTICAL_1
                                       : clock == "optical2" ? SystemModel::OPTICAL_2
                                                             : SystemModel::INTERNAL);
    }
}

// A missing mode reads as an empty string and so resets the pair to its default, as an unknown
// mode does. A known mode with an unusable source can leave the pair unchanged instead.
void ZelRackSettingsDeserialiser::restoreSystemRoutingSettings(const juce::XmlElement& routing,
                                                               RoutingModel& pair)
{
    const auto mode = routing.getStringAttribute("mode");
    if (mode == "stereo")
    {
        if (auto source = stereoSourceFromText(routing.getStringAttribute("source")))
            pair.setSource(*source);
    }
    else if (mode == "mono")
    {
        // Without this check an absent left source would read as empty text and be replaced by the
        // main mix below.
        if (!routing.hasAttribute("left-source") || !routing.hasAttribute("right-source"))
            return;
        // The two sides differ: an unknown left word becomes the main mix, while an unknown right
        // word means that setSource is not called at all.
        const auto left = monoSourceFromText(routing.getStringAttribute("left-source"))
                              .value_or(VyxTypes::RoutingSource{VyxTypes::ROUTING_MAIN_MIX, 0});
        if (auto right = monoSourceFromText(routing.getStringAttribute("right-source")))
            pair.setSource(left, *right);
    }
    else
    {
        pair.setToDefault();
    }
}

} // namespace Product

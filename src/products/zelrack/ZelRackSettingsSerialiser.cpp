/*
 * Builds the device's XML from the live models reached through quorvelInterface, adding children
 * and attributes to the element it is handed. The mixer step nests the monitor controller inside
 * its own element; the system step puts one routing child per stereo output beside the optical and
 * clock attributes. Model values become words in small mapping functions that each end in a
 * fallback, so an unlisted value is still written as a known word.
 */
#include "products/zelrack/ZelRackSettingsSerialiser.h"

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
// A mode other than ADAT is written as spdif.
juce::String opticalModeText(int mode)
{
    return mode == SystemModel::ADAT ? "adat" : "spdif";
}

juce::String clockText(int clockSource)
{
    if (clockSource == SystemModel::OPTICAL_1)
        return "optical1";
    if (clockSource == SystemModel::OPTICAL_2)
        return "optical2";
    return "internal";
}
} // namespace

void ZelRackSettingsSerialiser::serialiseMixerSettings(juce::XmlElement& device)
{
    auto& mixer = *device.createNewChildElement("mixer");
    serialiseMixerInputsSettings(mixer);
    serialiseMixerOutputsSettings(mixer);
    if (quorvelInterface.getMixer()->getMonitorController() != nullptr)
        serialiseMonitorControllerSettings(mixer);
}

// Needs a mixer that has a monitor controller; serialiseMixerSettings() checks this before it
// calls.
void ZelRackSettingsSerialiser::serialiseMonitorControllerSettings(juce::XmlElement& mixer)
{
    auto& monitor = *quorvelInterface.getMixer()->getMonitorController();
    auto& element = *mixer.createNewChildElement("monitor-controller");

    // With no setup to save, no child is added. release() hands the XML over to the element, which
    // then owns and deletes it.
    if (auto deviceSetup = monitor.createInputDeviceStateXml())
        element.addChildElement(deviceSetup.release());

    SettingsXml::setFlag(element, "cut", monitor.getCut());
    SettingsXml::setFlag(element, "dim", monitor.getDim());
    SettingsXml::setLevel(element, "dim-attenuation", monitor.getDimAttenuation());
    element.setAttribute("active-monitor-output", monitor.getMonitorOutput());
    element.setAttribute("talkback-input", monitor.getTalkbackInput());
    SettingsXml::setLevel(element, "alt-monitor-trim", monitor.getAltMonTrim());
    element.setAttribute("mono-mode", monitor.getMonoMode());
    // The model's value for headphone index 0 is tested against zero, so a non-zero value saves as
    // a set flag.
    SettingsXml::setFlag(element, "headphone-cut", monitor.getHeadphoneCut(0) != 0);
}

void ZelRackSettingsSerialiser::serialiseSystemSettings(juce::XmlElement& device)
{
    const auto& system = *quorvelInterface.getSystem();
    auto& element = *device.createNewChildElement("system");

    element.setAttribute("optical-input-1-mode", opticalModeText(system.getOpticalInputMode(0)));
    element.setAttribute("optical-input-2-mode", opticalModeText(system.getOpticalInputMode(1)));
    element.setAttribute("optical-output-1-mode", opticalModeText(system.getOpticalOutputMode(0)));
    element.setAttribute("optical-output-2-mode", opticalModeText(system.getOpticalOutputMode(1)));

    // Routing is looked up by the pair's left channel but saved under the pair number: pair 3 asks
    // for channel 6 and writes index 3. A pair without routing is skipped, so the saved indices
    // may have gaps.
    for (int pair = 0; pair < system.getNumStereoOutputs(); ++pair)
        if (auto* routing = system.getStereoOutputRouting(static_cast<unsigned int>(2 * pair)))
            serialiseSystemRoutingSettings(element, *routing, pair);

    element.setAttribute("preferred-clock", clockText(system.getPreferredClockSource()));
}

void ZelRackSettingsSerialiser::serialiseSystemRoutingSettings(juce::XmlElement& system,
                                                               const RoutingModel& routing, int pair)
{
    auto& element = *system.createNewChildElement("routing");
    element.setAttribute("index", pair);
    // In stereo the left source stands for both sides; otherwise each side gets its own attribute.
    if (routing.getMode() == RoutingModel::STEREO)
    {
        element.setAttribute("mode", "stereo");
        element.setAttribute("source", routingSourceText(routing.getLeftRoutingSource()));
    }
    else
    {
        element.setAttribute("mode", "mono");
        element.setAttribute("left-source", routingSourceText(routing.getLeftRoutingSource()));
        element.setAttribute("right-source", routingSourceText(routing.getRightRoutingSource()));
    }
}

juce::String ZelRackSettingsSerialiser::routingSourceText(const VyxTypes::RoutingSource& source)
{
    switch (source.type)
    {
    case VyxTypes::ROUTING_DIRECT:
        return "direct";
    case VyxTypes::ROUTING_ALT_SPEAKERS:
        return source.index == 1 ? "alt-speakers-2" : "alt-speakers-1";
    case VyxTypes::ROUTING_CUE_MIX:
        // Cue indices count from 0, so 2 gives cuec; an index outside 0 to 3 falls back to cuea.
        switch (source.index)
        {
        case 1:
            return "cueb";
        case 2:
            return "cuec";
        case 3:
            return "cued";
        default:
            return "cuea";
        }
    default:
        return "main-speakers";
    }
}

} // namespace Product

/*
 * Holds one level and pan, turns them into left and right crosspoint levels, and spreads changes
 * to callback, listeners and linked nodes. A direct set clamps and stores the value before telling
 * anyone, while a change coming from a linked node enters through parameterChanged and is stored
 * as received. Nodes may link each other both ways, which works because storing comes first: the
 * value that comes back then equals the stored one and is dropped.
 */
#include "model/MixerNode.h"

#include <cmath>

#include "model/DecibelConversions.h"

namespace
{
// Pan-law shaping constant: it lifts the centre gain to 0.5 + k/4, which is -6.0 dB on each side.
constexpr double panLawK = 0.004748821258544922;
} // namespace

MixerNode::MixerNode(std::function<void()> callback, double volumeDB, double initialPan)
    : volume(volumeDB), pan(initialPan), changeCallback(std::move(callback))
{
}

double MixerNode::enforceVolumeRange(double volumeDB)
{
    return juce::jlimit(minimumVolumeDB, maximumVolumeDB, volumeDB);
}

double MixerNode::enforcePanRange(double newPan)
{
    return juce::jlimit(0.0, 1.0, newPan);
}

void MixerNode::setVolumeDB(double volumeDB)
{
    // NaN passes every clamp and later becomes an undefined 1/256 dB integer on the device.
    if (!std::isfinite(volumeDB))
        return;

    volume = enforceVolumeRange(volumeDB);
    announceChange(MixerNodeNs::Volume, volume);
    notifyLinks(inputChannelLinks, MixerNodeNs::Volume, volume);
    notifyLinks(mixBusLinks, MixerNodeNs::Volume, volume);
}

void MixerNode::setPan(double newPan)
{
    if (!std::isfinite(newPan))
        return;

    pan = enforcePanRange(newPan);
    announceChange(MixerNodeNs::Pan, pan);
    // The two sides of a stereo pair keep their own pans, so only mix-bus links follow.
    notifyLinks(mixBusLinks, MixerNodeNs::Pan, pan);
}

// With A and B linked both ways, A.setVolumeDB(-10) stores -10 and calls B here; B stores it and
// calls A, which already holds -10 and returns. The exact comparison suffices because the value is
// handed on without arithmetic.
void MixerNode::parameterChanged(MixerNodeNs::Parameters parameter, const juce::var& value)
{
    const double newValue = static_cast<double>(value);
    if (!std::isfinite(newValue))
        return;

    // The equality tests end the echo between two nodes that link each other.
    switch (parameter)
    {
    case MixerNodeNs::Pan:
        if (newValue == pan)
            return;
        pan = newValue;
        announceChange(MixerNodeNs::Pan, pan);
        break;

    case MixerNodeNs::Volume:
        if (newValue == volume)
            return;
        volume = newValue;
        announceChange(MixerNodeNs::Volume, volume);
        // Carried across a stereo pair, but not further along mix buses.
        notifyLinks(inputChannelLinks, MixerNodeNs::Volume, volume);
        break;

    default:
        break;
    }
}

void MixerNode::calculatePanAttenuation(double& leftGain, double& rightGain) const
{
    // Pan 0 gives gains of 1 and 0, and pan 1 the reverse. At 0.5 both sides get (1 + k/2) * 0.5,
    // about 0.5012.
    leftGain = ((1.0 - pan) * -panLawK + 1.0 + panLawK) * (1.0 - pan);
    rightGain = (pan * -panLawK + 1.0 + panLawK) * pan;
}

void MixerNode::calculateNodeLevels(double& left, double& right) const
{
    double leftGain = 0.0, rightGain = 0.0;
    calculatePanAttenuation(leftGain, rightGain);
    // Adding dB multiplies the gains, so a volume of -10 dB at centre pan gives about -16 dB per
    // side. The sum is clamped again because a small pan gain can push it below the minimum.
    left = enforceVolumeRange(volume + DecibelConversions::multToDB(leftGain));
    right = enforceVolumeRange(volume + DecibelConversions::multToDB(rightGain));
}

void MixerNode::getDbValues(double& left, double& right) const
{
    calculateNodeLevels(left, right);
}

void MixerNode::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    listeners.add(listener);
    listener->parameterChanged(this, MixerNodeNs::Volume, volume);
    listener->parameterChanged(this, MixerNodeNs::Pan, pan);
}

void MixerNode::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

// When two nodes are linked both ways, the node whose method is called first sets the common
// level, since the other takes it at once.
void MixerNode::addInputChannelLink(MixerNodeNs::EventListener* node)
{
    if (node == nullptr)
        return;
    inputChannelLinks.add(node);
    node->parameterChanged(MixerNodeNs::Volume, volume);
}

void MixerNode::removeInputChannelLink(MixerNodeNs::EventListener* node)
{
    inputChannelLinks.remove(node);
}

void MixerNode::addMixBusLink(MixerNodeNs::EventListener* node)
{
    if (node == nullptr)
        return;
    mixBusLinks.add(node);
    node->parameterChanged(MixerNodeNs::Volume, volume);
    node->parameterChanged(MixerNodeNs::Pan, pan);
}

void MixerNode::removeMixBusLink(MixerNodeNs::EventListener* node)
{
    mixBusLinks.remove(node);
}

void MixerNode::announceChange(MixerNodeNs::Parameters parameter, double value)
{
    // The callback may be empty. It runs before the listeners, when the new value can already be
    // read from the node.
    if (changeCallback)
        changeCallback();
    listeners.call([this, parameter, value](Listener& listener)
                   { listener.parameterChanged(this, parameter, value); });
}

void MixerNode::notifyLinks(utility::ListenerArray<MixerNodeNs::EventListener>& links,
                            MixerNodeNs::Parameters parameter, double value)
{
    links.call([parameter, value](MixerNodeNs::EventListener& link)
               { link.parameterChanged(parameter, value); });
}

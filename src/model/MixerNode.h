#pragma once

#include <functional>

#include <juce_core/juce_core.h>

#include "utility/ListenerArray.h"

namespace MixerNodeNs
{
enum Parameters : int
{
    Volume = 0,
    Pan = 1
};

/** How linked nodes tell each other of changes. */
class EventListener
{
public:
    virtual ~EventListener() = default;
    virtual void parameterChanged(Parameters parameter, const juce::var& value) = 0;
};
} // namespace MixerNodeNs

/** One crosspoint of the software mixer as the user sees it: the level (dB) and pan of one input
    channel in one stereo mix. Linked nodes follow it: the partner of a stereo input pair takes its
    level, the artist-mix node its level and pan. */
class MixerNode : public MixerNodeNs::EventListener
{
public:
    static constexpr double minimumVolumeDB = -128.0;
    static constexpr double maximumVolumeDB = 6.0;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The value is a double. */
        virtual void parameterChanged(MixerNode* node, MixerNodeNs::Parameters parameter,
                                      const juce::var& value) = 0;
    };

    /** Stores the initial values as given and calls nobody. */
    MixerNode(std::function<void()> changeCallback, double volumeDB, double pan);

    /** Clamped to -128..+6 dB; everyone is told even when the value did not change. A value that is
        not finite is ignored. */
    void setVolumeDB(double volumeDB);
    double getVolumeDB() const { return volume; }

    /** Clamped to 0 (hard left)..1 (hard right); a value that is not finite is ignored. */
    void setPan(double newPan);
    double getPan() const { return pan; }

    /** The left and right crosspoint levels for the current volume and pan. */
    void getDbValues(double& left, double& right) const;
    void calculateNodeLevels(double& left, double& right) const;
    void calculatePanAttenuation(double& leftGain, double& rightGain) const;

    static double enforceVolumeRange(double volumeDB);
    static double enforcePanRange(double newPan);

    /** Sends the current volume and pan to the listener, also when it was already registered. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** The linked node takes this node's volume at once and follows later volume changes. */
    void addInputChannelLink(MixerNodeNs::EventListener* node);
    void removeInputChannelLink(MixerNodeNs::EventListener* node);

    /** The linked node takes this node's volume and pan at once and follows both. */
    void addMixBusLink(MixerNodeNs::EventListener* node);
    void removeMixBusLink(MixerNodeNs::EventListener* node);

    void parameterChanged(MixerNodeNs::Parameters parameter, const juce::var& value) override;

private:
    /** Runs the change callback, then tells the listeners. */
    void announceChange(MixerNodeNs::Parameters parameter, double value);
    static void notifyLinks(utility::ListenerArray<MixerNodeNs::EventListener>& links,
                            MixerNodeNs::Parameters parameter, double value);

    double volume;
    double pan;
    std::function<void()> changeCallback;
    utility::ListenerArray<Listener> listeners;
    utility::ListenerArray<MixerNodeNs::EventListener> inputChannelLinks;
    utility::ListenerArray<MixerNodeNs::EventListener> mixBusLinks;

    JUCE_DECLARE_NON_COPYABLE(MixerNode)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MixerModel.h"
#include "ui/controls/MeterComponent.h"
#include "ui/controls/MeterPeakComponent.h"
#include "utility/ListenerArray.h"

/** The classic meter column: clip lamp on top, level bar below, and the highest level of the
    last half second as a number underneath. */
class CombinedMeterComponent : public juce::Component, private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user asked for every clip lamp to be cleared (alt-click on a lamp). */
        virtual void clearAllPeaksRequested() = 0;
    };

    static constexpr int readoutIntervalMs = 500;

    CombinedMeterComponent();
    ~CombinedMeterComponent() override;

    /** The level in dB for the bar and the readout. */
    void setMeterValue(double levelDb);
    void setPeak(MixerModel::PeakStatus status);

    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    /** Asks every listener, last added first; a listener may remove itself meanwhile. */
    void clearAllPeaks();

    /** One readout: the held peak as a whole number, then the hold starts anew. */
    void timerCallback() override;
    bool isReadoutRunning() const { return isTimerRunning(); }

    MeterComponent& getMeter() { return meter; }
    MeterPeakComponent& getLamp() { return lamp; }
    juce::Label& getLevelLabel() { return levelLabel; }

    void resized() override;

private:
    double heldPeak = MeterComponent::silenceDb;
    bool levelArrived = false;
    utility::ListenerArray<Listener> listeners;
    MeterComponent meter;
    MeterPeakComponent lamp{*this};
    juce::Label levelLabel{"Level Label", juce::translate("-128")};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CombinedMeterComponent)
};

#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputControlModel.h"
#include "model/MonitorControllerModel.h"
#include "model/OutputControlModel.h"

class AnnouncementQueue;
class QuorvelInterface;

/** Speaks what changes on the connected interface: preamps, outputs and the monitor controller.

    Changes come in bursts, so texts go through a coalescing queue. Controls the user is
    operating halt it for a moment so the device's echo of their change is not spoken back.
    Lives hidden in the menu-bar icon, one per connected interface. Texts reach the screen
    reader through AnnouncementSink; with nobody listening, preamp and output changes are
    dropped as they come. */
class AccessibilityModelAnnouncer : public juce::Component,
                                    public InputControlModel::Listener,
                                    public OutputControlModel::Listener,
                                    public MonitorControllerModel::Listener,
                                    public juce::Timer
{
public:
    static constexpr int haltMs = 400;

    /** Starts halted, so the values the models report to a new listener are not spoken. The
        interface may be null (nothing to listen to). */
    explicit AccessibilityModelAnnouncer(QuorvelInterface* quorvelInterface);
    ~AccessibilityModelAnnouncer() override;

    /** Ignores model changes for the given time and drops pending generic texts. */
    void haltAnnouncements(int ms);
    bool isHalted() const { return halted; }
    /** Whether a Trimora measurement runs, during which gain changes are not spoken. */
    bool isTrimoraActive() const { return trimoraActive; }

    /** Queues a text of the user interface's own; halting does not stop it. */
    void addGenericAnnouncementToQueue(const juce::String& text);

    juce::AccessibilityHandler* getModelAccessibilityHandler() { return getAccessibilityHandler(); }
    AnnouncementQueue* getQueue() const { return queue.get(); }

    void parameterChanged(InputControlModel* model, InputControlModel::InputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(OutputControlModel* model, OutputControlModel::OutputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, int index,
                          const juce::var& value) override;

    /** The end of a halt, as the halt timer gives it. */
    void timerCallback() override;

private:
    void trimoraStateChanged(int state);

    QuorvelInterface* quorvelInterface = nullptr;
    std::unique_ptr<AnnouncementQueue> queue;
    bool halted = false;
    bool trimoraActive = false;
    InputControlModel* inputControl = nullptr;
    OutputControlModel* outputControl = nullptr;
    MonitorControllerModel* monitorController = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AccessibilityModelAnnouncer)
};

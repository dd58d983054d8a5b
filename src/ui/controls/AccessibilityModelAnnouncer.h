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
    Lives hidden in the menu-bar icon, one per connected interface. */
class AccessibilityModelAnnouncer : public juce::Component,
                                    public InputControlModel::Listener,
                                    public OutputControlModel::Listener,
                                    public MonitorControllerModel::Listener,
                                    private juce::Timer
{
public:
    static constexpr int haltMs = 400;

    /** The interface may be null (nothing to listen to). */
    explicit AccessibilityModelAnnouncer(QuorvelInterface* quorvelInterface);
    ~AccessibilityModelAnnouncer() override;

    /** Ignores model changes for the given time and drops pending generic texts. */
    void haltAnnouncements(int ms);
    bool isHalted() const { return halted; }

    /** Queues a text of the user interface's own; halting does not stop it. */
    void addGenericAnnouncementToQueue(const juce::String& text);

    juce::AccessibilityHandler* getModelAccessibilityHandler() { return getAccessibilityHandler(); }
    AnnouncementQueue* getQueue() const { return queue.get(); }

    using MonitorControllerModel::Listener::parameterChanged;
    void parameterChanged(InputControlModel* model, InputControlModel::InputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(OutputControlModel* model, OutputControlModel::OutputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;

    /** The end of a halt, as the halt timer gives it. */
    void timerCallback() override;

private:
    // Interim until the queue lands: kept for the listeners to come.
    [[maybe_unused]] QuorvelInterface* quorvelInterface = nullptr;
    std::unique_ptr<AnnouncementQueue> queue;
    bool halted = false;
    bool trimoraActive = false;
    InputControlModel* inputControl = nullptr;
    OutputControlModel* outputControl = nullptr;
    MonitorControllerModel* monitorController = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AccessibilityModelAnnouncer)
};

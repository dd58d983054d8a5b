#include "ui/controls/AccessibilityModelAnnouncer.h"

// Interim: listens to nothing and speaks nothing until the queue lands.
class AnnouncementQueue
{
};

AccessibilityModelAnnouncer::AccessibilityModelAnnouncer(QuorvelInterface* interfaceToAnnounce)
    : quorvelInterface(interfaceToAnnounce)
{
}

AccessibilityModelAnnouncer::~AccessibilityModelAnnouncer() = default;

void AccessibilityModelAnnouncer::haltAnnouncements(int ms)
{
    halted = true;
    startTimer(ms);
}

void AccessibilityModelAnnouncer::addGenericAnnouncementToQueue(const juce::String&) {}

void AccessibilityModelAnnouncer::parameterChanged(InputControlModel*,
                                                   InputControlModel::InputControlParameter, int,
                                                   const juce::var&)
{
}

void AccessibilityModelAnnouncer::parameterChanged(OutputControlModel*,
                                                   OutputControlModel::OutputControlParameter, int,
                                                   const juce::var&)
{
}

void AccessibilityModelAnnouncer::parameterChanged(MonitorControllerModel::Parameter, const juce::var&) {}

void AccessibilityModelAnnouncer::timerCallback()
{
    halted = false;
    stopTimer();
}

/*
 * Sends spoken texts to the framework unless a test has put its own sink in place. Each get()
 * checks the override afresh, so a reference kept from an earlier call does not follow a later
 * change.
 */
#include "ui/controls/AnnouncementSink.h"

namespace
{

class FrameworkAnnouncementSink : public AnnouncementSink
{
public:
    bool canSpeak() const override { return true; }

    void speak(const juce::String& text, Priority priority) override
    {
        juce::AccessibilityHandler::postAnnouncement(text, priority);
    }
};

AnnouncementSink* testSink = nullptr;

} // namespace

AnnouncementSink& AnnouncementSink::get()
{
    static FrameworkAnnouncementSink frameworkSink;
    return testSink != nullptr ? *testSink : frameworkSink;
}

void AnnouncementSink::setForTesting(AnnouncementSink* sink)
{
    testSink = sink;
}

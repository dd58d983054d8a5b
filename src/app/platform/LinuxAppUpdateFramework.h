#pragma once

#include "app/platform/AppUpdateFramework.h"

/** The desktop has no application-update framework: the application comes from the distribution's
    packages. Every check is answered "no update", on the message thread after the caller returns,
    and the feed is only remembered. */
class LinuxAppUpdateFramework : public AppUpdateFramework
{
public:
    LinuxAppUpdateFramework() = default;

    void setFeedURL(const juce::String& url) override { feedURL = url; }
    juce::String getFeedURL() const override { return feedURL; }
    void setDelegate(Delegate* newDelegate) override { delegate = newDelegate; }
    Delegate* getDelegate() const override { return delegate; }

    void checkForUpdatesInBackground() override;
    void checkForUpdateInformation() override;

private:
    void postNoUpdate();

    juce::String feedURL;
    Delegate* delegate = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE(LinuxAppUpdateFramework)
    JUCE_DECLARE_NON_COPYABLE(LinuxAppUpdateFramework)
};

#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "utility/ListenerArray.h"

class AppUpdateFramework;
class AppUpdaterDelegate;

/** Holds the application-update framework's updater on one feed and passes its answers on.
    This system has no such framework: both checks answer "no update", asynchronously, and the
    feed is never contacted. */
class AppUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void didFindValidUpdate() = 0;
        virtual void updaterDidNotFindUpdate() = 0;
    };

    explicit AppUpdater(const juce::URL& feed);
    ~AppUpdater();

    /** A check that shows the framework's own prompts. */
    void checkForUpdateInBackground();
    /** A check that only informs. */
    void checkForUpdateInformation();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Tell every listener, the last added first; listeners may remove themselves meanwhile. */
    void didFindValidUpdate();
    void updaterDidNotFindUpdate();

    /** The feed as handed to the framework, parameters included. */
    juce::String getFeedURL() const { return feedURL; }

private:
    juce::String feedURL;
    std::unique_ptr<AppUpdaterDelegate> delegate;
    // After the delegate, so it goes first and can no longer call a delegate that has gone.
    std::unique_ptr<AppUpdateFramework> framework;
    utility::ListenerArray<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(AppUpdater)
};

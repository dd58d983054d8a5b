#pragma once

#include <memory>

#include <juce_core/juce_core.h>

/** The application-update framework as the shell sees it: an updater on one feed that checks for a
    newer application and tells its delegate the outcome. Where the desktop has no such framework the
    implementation answers every check with "no update" and never contacts the feed. */
class AppUpdateFramework
{
public:
    /** The framework's answers. They come on the message thread. */
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /** Whether the user is asked before the framework checks on its own schedule. */
        virtual bool shouldPromptForPermissionToCheck() = 0;
        virtual void foundValidUpdate() = 0;
        virtual void foundNoUpdate() = 0;
        virtual void downloadFailed() = 0;
        virtual void downloadCancelledByUser() = 0;
        virtual void abortedWithError(const juce::String& error) = 0;
    };

    virtual ~AppUpdateFramework() = default;

    virtual void setFeedURL(const juce::String& url) = 0;
    virtual juce::String getFeedURL() const = 0;
    /** The delegate is not owned; null stops all answers. */
    virtual void setDelegate(Delegate* delegate) = 0;
    virtual Delegate* getDelegate() const = 0;

    /** A check that shows the framework's own prompts. */
    virtual void checkForUpdatesInBackground() = 0;
    /** A check that only informs the delegate. */
    virtual void checkForUpdateInformation() = 0;

    /** The updater this desktop has. */
    static std::unique_ptr<AppUpdateFramework> createUpdater();
};

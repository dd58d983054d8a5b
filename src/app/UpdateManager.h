#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "app/AppUpdater.h"
#include "utility/ListenerArray.h"

/** The shell's side of application updates: a status and listeners over the AppUpdater. */
class UpdateManager : public AppUpdater::Listener
{
public:
    enum Status : int
    {
        noResult = 0,
        updateFound = 1,
        noUpdate = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void updateAvailabilityComplete(Status) {}
    };

    explicit UpdateManager(const juce::URL& feed);
    ~UpdateManager() override;

    /** Status 0, then a check that only informs. */
    void checkUpdateAvailability();
    /** Status 0, then a check with the framework's own prompts. */
    void promptInstallationOfAvailableUpdate();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    Status getStatus() const { return status; }
    /** Tells every listener the current status. */
    void updateListenersWithStatus();

    AppUpdater& getUpdater() { return *updater; }

    void didFindValidUpdate() override;
    void updaterDidNotFindUpdate() override;

private:
    void tellListeners(Status result);

    Status status = noResult;
    utility::ListenerArray<Listener> listeners;
    std::unique_ptr<AppUpdater> updater;

    JUCE_DECLARE_NON_COPYABLE(UpdateManager)
};

/*
 * Turns the AppUpdater's callbacks into a stored status and a call to the listeners. Either check
 * clears the status and starts the updater, whose outcome is stored, then passed on.
 */
#include "app/UpdateManager.h"

UpdateManager::UpdateManager(const juce::URL& feed) : updater(std::make_unique<AppUpdater>(feed))
{
    updater->addListener(this);
}

UpdateManager::~UpdateManager() = default;

void UpdateManager::checkUpdateAvailability()
{
    // Cleared before the call, so a result reported during it is not overwritten.
    status = noResult;
    updater->checkForUpdateInformation();
}

void UpdateManager::promptInstallationOfAvailableUpdate()
{
    status = noResult;
    updater->checkForUpdateInBackground();
}

void UpdateManager::addListener(Listener* listener)
{
    listeners.add(listener);
}

void UpdateManager::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void UpdateManager::updateListenersWithStatus()
{
    // With no outcome yet, this sends noResult.
    tellListeners(status);
}

void UpdateManager::didFindValidUpdate()
{
    // Stored first, so getStatus() agrees inside a listener's callback.
    status = updateFound;
    tellListeners(updateFound);
}

void UpdateManager::updaterDidNotFindUpdate()
{
    status = noUpdate;
    tellListeners(noUpdate);
}

void UpdateManager::tellListeners(Status result)
{
    // Every listener hears the same result, even when one starts a new check meanwhile.
    listeners.call([result](Listener& l) { l.updateAvailabilityComplete(result); });
}

#include "app/UpdateManager.h"

// Outline: filled in with the update wrapper.

UpdateManager::UpdateManager(const juce::URL& feed) : updater(std::make_unique<AppUpdater>(feed))
{
    updater->addListener(this);
}
UpdateManager::~UpdateManager() = default;
void UpdateManager::checkUpdateAvailability()
{
    status = noResult;
}
void UpdateManager::promptInstallationOfAvailableUpdate()
{
    status = noResult;
}
void UpdateManager::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}
void UpdateManager::removeListener(Listener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}
void UpdateManager::updateListenersWithStatus() {}
void UpdateManager::didFindValidUpdate() {}
void UpdateManager::updaterDidNotFindUpdate() {}

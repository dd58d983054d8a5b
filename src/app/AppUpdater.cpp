#include "app/AppUpdater.h"

#include "app/AppUpdaterDelegate.h"

// Outline: filled in with the update wrapper.

AppUpdater::AppUpdater(const juce::URL& feed) : feedURL(feed.toString(true)) {}
AppUpdater::~AppUpdater() = default;
void AppUpdater::checkForUpdateInBackground() {}
void AppUpdater::checkForUpdateInformation() {}
void AppUpdater::addListener(Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}
void AppUpdater::removeListener(Listener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}
void AppUpdater::didFindValidUpdate() {}
void AppUpdater::updaterDidNotFindUpdate() {}

/*
 * Starts checks through the framework and relays its answers: the framework calls the delegate,
 * which calls didFindValidUpdate or updaterDidNotFindUpdate here, and these call the listeners.
 */
#include "app/AppUpdater.h"

#include "app/AppUpdaterDelegate.h"
#include "app/platform/AppUpdateFramework.h"

AppUpdater::AppUpdater(const juce::URL& feed)
    : feedURL(feed.toString(true)), delegate(std::make_unique<AppUpdaterDelegate>(this)),
      framework(AppUpdateFramework::createUpdater())
{
    framework->setFeedURL(feedURL);
    framework->setDelegate(delegate.get());
}

// Defined here because the header only declares the delegate and framework types, and deleting
// them through unique_ptr needs them complete.
AppUpdater::~AppUpdater() = default;

void AppUpdater::checkForUpdateInBackground()
{
    framework->checkForUpdatesInBackground();
}

void AppUpdater::checkForUpdateInformation()
{
    framework->checkForUpdateInformation();
}

void AppUpdater::addListener(Listener* listener)
{
    listeners.add(listener);
}

void AppUpdater::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void AppUpdater::didFindValidUpdate()
{
    listeners.call([](Listener& l) { l.didFindValidUpdate(); });
}

void AppUpdater::updaterDidNotFindUpdate()
{
    listeners.call([](Listener& l) { l.updaterDidNotFindUpdate(); });
}

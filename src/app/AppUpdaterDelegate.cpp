/*
 * Turns the framework's five outcomes into two calls on the AppUpdater, with the four that bring
 * no update sharing reportNoUpdate; without a handler, the answer is dropped.
 */
#include "app/AppUpdaterDelegate.h"

#include "app/AppUpdater.h"

void AppUpdaterDelegate::foundValidUpdate()
{
    if (delegateHandler != nullptr)
        delegateHandler->didFindValidUpdate();
}

void AppUpdaterDelegate::foundNoUpdate()
{
    reportNoUpdate();
}

void AppUpdaterDelegate::downloadFailed()
{
    reportNoUpdate();
}

void AppUpdaterDelegate::downloadCancelledByUser()
{
    reportNoUpdate();
}

void AppUpdaterDelegate::abortedWithError(const juce::String&)
{
    reportNoUpdate();
}

void AppUpdaterDelegate::reportNoUpdate()
{
    if (delegateHandler != nullptr)
        delegateHandler->updaterDidNotFindUpdate();
}

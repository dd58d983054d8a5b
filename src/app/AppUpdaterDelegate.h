#pragma once

#include "app/platform/AppUpdateFramework.h"

class AppUpdater;

/** Receives the update framework's answers and hands them to its AppUpdater: a valid update is
    reported as found, every other outcome (none found, download failed or cancelled, an error) as
    no update. */
class AppUpdaterDelegate : public AppUpdateFramework::Delegate
{
public:
    explicit AppUpdaterDelegate(AppUpdater* handler) : delegateHandler(handler) {}

    /** Automatic checks are never offered: nothing here checks on its own. */
    bool shouldPromptForPermissionToCheck() override { return false; }
    void foundValidUpdate() override;
    void foundNoUpdate() override;
    void downloadFailed() override;
    void downloadCancelledByUser() override;
    void abortedWithError(const juce::String& error) override;

    AppUpdater* delegateHandler = nullptr;

private:
    void reportNoUpdate();
};

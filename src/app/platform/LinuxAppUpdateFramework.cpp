#include "app/platform/LinuxAppUpdateFramework.h"

#include <juce_events/juce_events.h>

void LinuxAppUpdateFramework::checkForUpdatesInBackground()
{
    postNoUpdate();
}

void LinuxAppUpdateFramework::checkForUpdateInformation()
{
    postNoUpdate();
}

void LinuxAppUpdateFramework::postNoUpdate()
{
    // A real framework answers later, from its own check; callers rely on that, so the answer is
    // posted rather than given inside the call. An updater gone meanwhile gets nothing.
    juce::WeakReference<LinuxAppUpdateFramework> weakThis(this);
    juce::MessageManager::callAsync(
        [weakThis]
        {
            if (auto* updater = weakThis.get(); updater != nullptr && updater->delegate != nullptr)
                updater->delegate->foundNoUpdate();
        });
}

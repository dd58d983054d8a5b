/*
 * Finds the application's shared objects anew at each call, starting from the current host and
 * giving null at the first missing link. The pointers set for testing are held here without
 * ownership and come before the running application's objects.
 */
#include "app/ShellHost.h"

#include <atomic>

#include "app/ConsoleApplication.h"
#include "app/VyxSystemTrayIcon.h"
#include "app/WindowManager.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"

namespace quorvel
{

namespace
{
// Atomic for the pointer alone: the object it names must outlive its use.
std::atomic<ShellHost*> testHost{nullptr};
std::atomic<AccessibilityModelAnnouncer*> testAnnouncer{nullptr};
} // namespace

ShellHost* ShellHost::getCurrent()
{
    // Loaded once, so the pointer tested is the one returned, even if it is reset meanwhile.
    if (auto* host = testHost.load())
        return host;
    return ConsoleApplication::getApp();
}

void ShellHost::setForTesting(ShellHost* host)
{
    testHost = host;
}

juce::ApplicationCommandManager* ShellHost::getCurrentCommandManager()
{
    auto* host = getCurrent();
    return host != nullptr ? host->getCommandManager() : nullptr;
}

WindowManager* ShellHost::getCurrentWindowManager()
{
    auto* host = getCurrent();
    return host != nullptr ? host->getWindowManager() : nullptr;
}

void ShellHost::setAnnouncerForTesting(AccessibilityModelAnnouncer* announcer)
{
    testAnnouncer = announcer;
}

AccessibilityModelAnnouncer* ShellHost::getAccessibilityModelAnnouncer()
{
    // Asked before the host, so a test's announcer works with no host at all.
    if (auto* announcer = testAnnouncer.load())
        return announcer;
    auto* windowManager = getCurrentWindowManager();
    if (windowManager == nullptr)
        return nullptr;
    auto* icon = windowManager->getSystemTrayIcon();
    return icon != nullptr ? icon->getAccessibilityModelAnnouncer() : nullptr;
}

void ShellHost::haltModelAnnouncements()
{
    if (auto* announcer = getAccessibilityModelAnnouncer())
        announcer->haltAnnouncements(AccessibilityModelAnnouncer::haltMs);
}

} // namespace quorvel

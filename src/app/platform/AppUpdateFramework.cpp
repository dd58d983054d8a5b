/*
 * Picks the Linux updater; the caller owns what it gets.
 */
#include "app/platform/AppUpdateFramework.h"

#include "app/platform/LinuxAppUpdateFramework.h"

std::unique_ptr<AppUpdateFramework> AppUpdateFramework::createUpdater()
{
    return std::make_unique<LinuxAppUpdateFramework>();
}

/*
 * Picks the platform anew at each call: the replacement while one is set, else the Linux one.
 */
#include "app/platform/ShellPlatform.h"

#include <atomic>

#include "app/platform/LinuxShellPlatform.h"

namespace quorvel
{

namespace
{
std::atomic<ShellPlatformImplBase*> replacementPlatform{nullptr};
}

ShellPlatformImplBase& ShellPlatform::get()
{
    if (auto* replacement = replacementPlatform.load())
        return *replacement;

    // Built on the first call that finds no replacement.
    static LinuxShellPlatform platform;
    return platform;
}

void ShellPlatform::setForTesting(ShellPlatformImplBase* replacement)
{
    replacementPlatform = replacement;
}

} // namespace quorvel

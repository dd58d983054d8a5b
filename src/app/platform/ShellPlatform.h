#pragma once

#include "app/platform/ShellPlatformImplBase.h"

namespace quorvel
{

/** The process's platform layer: the desktop's own unless a test put another in place. */
class ShellPlatform
{
public:
    static ShellPlatformImplBase& get();

    /** Replaces the platform until reset with null; the caller keeps ownership. */
    static void setForTesting(ShellPlatformImplBase* replacement);
};

} // namespace quorvel

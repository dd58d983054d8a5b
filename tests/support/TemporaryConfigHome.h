#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace zeltest
{

/** Points the application-support folder ($XDG_CONFIG_HOME) at a fresh temporary folder while it
    lives, so that presets and state go nowhere near the user's own. */
struct TemporaryConfigHome : TemporaryFolder
{
    TemporaryConfigHome() : TemporaryFolder("zel-config") {}

private:
    // After the folder, so the variable is put back before the folder goes.
    ScopedEnvironment setting{"XDG_CONFIG_HOME", folder.getFullPathName()};
};

} // namespace zeltest

#pragma once

#include "support/IdleWorkers.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace zeltest
{

/** Points downloads ($XDG_CACHE_HOME) at a fresh temporary folder while it lives; the variable
    changes only while no update worker runs. */
struct TemporaryCacheHome : TemporaryFolder
{
    explicit TemporaryCacheHome(const juce::String& prefix = "zel-cache") : TemporaryFolder(prefix) {}

private:
    ScopedEnvironment setting{"XDG_CACHE_HOME", folder.getFullPathName(), waitForIdleWorkers};
};

} // namespace zeltest

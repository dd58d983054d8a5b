#pragma once

#include <cstdlib>
#include <optional>

#include "support/TemporaryFolder.h"

namespace zeltest
{

/** Points the application-support folder ($XDG_CONFIG_HOME) at a fresh temporary folder while it
    lives, so that presets and state go nowhere near the user's own. */
struct TemporaryConfigHome : TemporaryFolder
{
    TemporaryConfigHome() : TemporaryFolder("zel-config")
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            previous = juce::String(old);
        ::setenv("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryConfigHome()
    {
        if (previous)
            ::setenv("XDG_CONFIG_HOME", previous->toRawUTF8(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

private:
    std::optional<juce::String> previous;
};

} // namespace zeltest

#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** Hands an address or a file to the desktop's default application through `xdg-open`, found on
    PATH and started directly with the text as its one argument: no shell ever reads it. */
class XdgOpen
{
public:
    /** False when the text is empty, would read as an option, or `xdg-open` could not be started.
        Does not wait: a helper thread collects the exit status and logs a failure. */
    static bool launch(const juce::String& addressOrPath);
};

} // namespace quorvel

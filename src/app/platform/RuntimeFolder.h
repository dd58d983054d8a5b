#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** The per-user folder that holds the instance lock and the hand-over socket. The framework's
    own lock lives in a folder every user shares; this one is private to its user. */
class RuntimeFolder
{
public:
    /** "zel" in $XDG_RUNTIME_DIR, else "zel-<uid>" in /tmp. */
    static juce::File locate(juce::String& problem);

    /** The same choice between explicit places: "zel" inside the runtime folder (when that is
        an absolute path to a folder of this user's that nobody else may write), else
        "zel-<uid>" inside the fallback. Either is created with mode 0700 when missing and used
        only when it is then a real folder (not a link) of this user's with mode 0700 and short
        enough for a socket inside it. Gives no file, and the reasons, when neither will do. */
    static juce::File locate(const juce::String& runtimeFolder, const juce::File& fallbackParent,
                             juce::String& problem);

    /** Whether the path is a real folder (not a link) owned by this user with mode 0700. */
    static bool isPrivateFolder(const juce::File& folder);

    /** The longest path a local socket can be bound to. */
    static constexpr int maximumSocketPathLength = 107;

    static constexpr const char* lockFileName = "instance.lock";
    static constexpr const char* socketFileName = "instance.sock";
};

} // namespace quorvel

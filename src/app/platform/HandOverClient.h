#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** A second launch's end of the hand-over: sends the command line to the instance listening at
    the socket file and waits for its answer. */
class HandOverClient
{
public:
    enum class Result
    {
        delivered,
        tooLong,
        noAnswer
    };

    /** The running instance answers from its message thread, which may be busy for seconds (its
        windows reopening on a loaded machine): only one that hangs should make a launch give up. */
    static constexpr int defaultTimeoutMs = 10000;

    /** Blocks until the running instance has answered or the time is up. Until then a socket
        that is missing or refuses is tried again: the first instance may still be starting. */
    static Result send(const juce::File& socketFile, const juce::String& commandLine,
                       int timeoutMs = defaultTimeoutMs);
};

} // namespace quorvel

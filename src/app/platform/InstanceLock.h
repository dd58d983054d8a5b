#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

/** An exclusive `flock` on a file, held while this object lives. */
class InstanceLock
{
public:
    enum class Outcome
    {
        acquired,
        heldElsewhere,
        failed
    };

    /** Opens (creating with mode 0600) and tries to lock the file without waiting. */
    explicit InstanceLock(const juce::File& lockFile);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome getOutcome() const { return outcome; }
    /** Why the file could not be opened or locked, when the outcome is `failed`. */
    juce::String getProblem() const { return problem; }

private:
    int descriptor = -1;
    Outcome outcome = Outcome::failed;
    juce::String problem;
};

} // namespace quorvel

/*
 * Tries once, without waiting, to take an exclusive lock on a file and keeps the descriptor open
 * for as long as the lock is to last. The outcome starts as `failed`, so the early return after a
 * failed open needs to set only the problem.
 */
#include "app/platform/InstanceLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel
{

InstanceLock::InstanceLock(const juce::File& lockFile)
{
    const auto path = lockFile.getFullPathName();
    // Close-on-exec: a browser started through xdg-open must not hold our lock after we exit.
    descriptor = ::open(path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
    {
        problem = path + ": " + juce::String(std::strerror(errno));
        return;
    }

    int result = 0;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);

    if (result == 0)
        outcome = Outcome::acquired;
    else if (errno == EWOULDBLOCK)
        outcome = Outcome::heldElsewhere;
    else
        problem = path + ": " + juce::String(std::strerror(errno));

    // Only an acquired lock keeps its descriptor; -1 tells the destructor there is nothing to
    // close.
    if (outcome != Outcome::acquired)
    {
        ::close(descriptor);
        descriptor = -1;
    }
}

// Closing the descriptor gives up the lock; the file itself stays.
InstanceLock::~InstanceLock()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

} // namespace quorvel

#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace zeltest
{

/** Lowers the process's limit on open descriptors while it lives, for code that must find none (or
    only a few) left, and puts the limit back when it goes. The limit holds for every thread: a case
    that keeps it lowered for more than a moment runs in a child process of its own. The sanitizers
    check some calls through descriptors of their own, which the limit refuses as well: such cases
    run in the plain build only. */
class ScopedDescriptorLimit
{
public:
    /** The limit that leaves exactly this many descriptors to open: the lowest free ones. */
    static rlim_t leaving(int free)
    {
        std::vector<int> taken;
        for (int i = 0; i <= free; ++i)
            if (const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC); descriptor >= 0)
                taken.push_back(descriptor);
        // Descriptors are handed out lowest first: the last one is the first past those left.
        const auto limit =
            taken.size() == static_cast<size_t>(free) + 1 ? static_cast<rlim_t>(taken.back()) : 0;
        for (const auto descriptor : taken)
            close(descriptor);
        return limit;
    }

    explicit ScopedDescriptorLimit(rlim_t limit)
    {
        if (limit == 0 || getrlimit(RLIMIT_NOFILE, &previous) != 0)
            return;
        auto lowered = previous;
        lowered.rlim_cur = limit;
        set = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }

    ~ScopedDescriptorLimit()
    {
        if (set)
            setrlimit(RLIMIT_NOFILE, &previous);
    }

    ScopedDescriptorLimit(const ScopedDescriptorLimit&) = delete;
    ScopedDescriptorLimit& operator=(const ScopedDescriptorLimit&) = delete;

    /** Whether the limit was lowered. */
    bool isSet() const { return set; }

private:
    rlimit previous{};
    bool set = false;
};

} // namespace zeltest

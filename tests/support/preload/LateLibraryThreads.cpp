// Preloaded into a program under test: threads that one library starts run late, as they do on a
// heavily loaded machine, where a new thread may wait seconds for its first turn. Each thread the
// library named in ZEL_LATE_THREADS_FROM (part of its file name) creates first sleeps
// ZEL_LATE_THREADS_MS milliseconds (2000 unless given). The program's standard error hears when
// each is held and when it has run; zel_late_threads_held and zel_late_threads_ended count them.

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

std::atomic<int> held{0};
std::atomic<int> ended{0};

struct LateStart
{
    void* (*routine)(void*);
    void* argument;
};

int delayMs()
{
    const char* value = std::getenv("ZEL_LATE_THREADS_MS");
    return value != nullptr ? std::atoi(value) : 2000;
}

bool calledFromLateLibrary(void* caller)
{
    const char* library = std::getenv("ZEL_LATE_THREADS_FROM");
    Dl_info info{};
    return library != nullptr && *library != '\0' && dladdr(caller, &info) != 0 &&
           info.dli_fname != nullptr && std::strstr(info.dli_fname, library) != nullptr;
}

void* startLate(void* state)
{
    const LateStart start = *static_cast<LateStart*>(state);
    delete static_cast<LateStart*>(state);
    ::usleep(static_cast<useconds_t>(delayMs()) * 1000);
    void* result = start.routine(start.argument);
    ++ended;
    std::fputs("late thread: ran\n", stderr);
    return result;
}

} // namespace

extern "C"
{

    int zel_late_threads_held()
    {
        return held;
    }

    int zel_late_threads_ended()
    {
        return ended;
    }

    int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                       void* argument)
    {
        using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
        static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));

        if (!calledFromLateLibrary(__builtin_return_address(0)))
            return create(thread, attributes, routine, argument);

        ++held;
        std::fputs("late thread: held\n", stderr);
        const int result = create(thread, attributes, startLate, new LateStart{routine, argument});
        if (result != 0)
            --held;
        return result;
    }

} // extern "C"

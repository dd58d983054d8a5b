#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/WorkerThreads.h"

namespace
{

void waitFor(const std::atomic<bool>& flag)
{
    while (!flag)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::atomic<bool> outerRunning{false};
std::atomic<bool> outerCancelled{false};
std::atomic<bool> innerCancelled{false};

/** Starts a job that, once cancelled, starts another, and ends the process while it runs. */
[[noreturn]] void exitWhileAJobStartsAnother()
{
    WorkerThreads::get().start(
        []
        {
            outerRunning = true;
            waitFor(outerCancelled);
            WorkerThreads::get().start([] { waitFor(innerCancelled); }, [] { innerCancelled = true; });
        },
        [] { outerCancelled = true; });
    waitFor(outerRunning);
    // Runs the statics' destructors, the owner's among them.
    std::exit(0);
}

// A job that starts another as it is cancelled at the process's end (an update check that has just
// begun a download) must not leave a thread unjoined behind the owner: the process would abort on
// its way out.
TEST(WorkerThreadsTest, AJobStartedByAJobCancelledAtTheEndIsJoinedToo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileAJobStartsAnother(), testing::ExitedWithCode(0), "");
}

} // namespace

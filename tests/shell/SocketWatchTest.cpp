#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "app/platform/SocketWatch.h"
#include "support/ChildProcessCase.h"
#include "support/LogCapture.h"
#include "support/SanitizerBuild.h"
#include "support/ScopedDescriptorLimit.h"

namespace
{

/** Generous: it only bounds a hang. */
constexpr auto deadline = std::chrono::seconds(60);

/** A socket pair and a watch on one end, counting its wake-ups. */
class SocketWatchTest : public ::testing::Test
{
public:
    SocketWatchTest()
    {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            ends[0] = ends[1] = -1;
    }

    ~SocketWatchTest() override
    {
        watch.reset();
        for (const auto end : ends)
            if (end >= 0)
                close(end);
    }

    void startWatching()
    {
        watch = std::make_unique<quorvel::SocketWatch>(ends[0],
                                                       [this]
                                                       {
                                                           {
                                                               const std::lock_guard<std::mutex> guard(lock);
                                                               ++wakes;
                                                           }
                                                           woken.notify_all();
                                                       });
    }

    void send() { ASSERT_EQ(write(ends[1], "x", 1), 1); }
    void consume()
    {
        char byte = 0;
        ASSERT_EQ(read(ends[0], &byte, 1), 1);
    }

    /** Whether the watch has woken the reader this many times, within the deadline. */
    bool wokenTimes(int count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return woken.wait_for(guard, deadline, [&] { return wakes >= count; }) && wakes == count;
    }

    int wakesSoFar()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return wakes;
    }

    int ends[2] = {-1, -1};
    std::mutex lock;
    std::condition_variable woken;
    int wakes = 0;
    std::unique_ptr<quorvel::SocketWatch> watch;
    std::optional<zeltest::ScopedDescriptorLimit> limit;
};

TEST_F(SocketWatchTest, DataWakesTheReaderAndWhatItLeavesUnreadWakesItAgainOnceItHasRead)
{
    ASSERT_GE(ends[0], 0);
    startWatching();
    send();
    ASSERT_TRUE(wokenTimes(1));

    // The reader ran but left the byte: it is told again.
    watch->read();
    ASSERT_TRUE(wokenTimes(2));

    // Read empty, the watch waits for new data.
    consume();
    watch->read();
    send();
    EXPECT_TRUE(wokenTimes(3));
}

TEST_F(SocketWatchTest, GoingEndsTheWatchWhetherItWaitsForDataOrForTheReader)
{
    ASSERT_GE(ends[0], 0);
    // Waiting in poll: nothing has come.
    startWatching();
    watch.reset();
    EXPECT_EQ(wakesSoFar(), 0);

    // Waiting for a reader that never reads.
    startWatching();
    send();
    ASSERT_TRUE(wokenTimes(1));
    watch.reset();
    EXPECT_EQ(wakesSoFar(), 1) << "a wake-up after the watch had gone";
}

/** Where the process's descriptor limit is lowered, and the line the watch must log for it. */
struct LimitCase
{
    const char* name;
    const char* line;
    /** Lowers the limit and brings the watch to the failure; false when that could not be set up. */
    std::function<bool(SocketWatchTest&)> provoke;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SocketWatchFailureTest : public SocketWatchTest, public ::testing::WithParamInterface<LimitCase>
{
};

/** Whether the condition came to hold within the deadline; it is met on another thread. */
bool eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

TEST_P(SocketWatchFailureTest, AWatchThatCannotWatchSaysSoOnce)
{
#ifdef ZEL_UNDER_ASAN
    // The sanitizers check a virtual call (the logger's) through a pipe of their own, which the
    // lowered limit refuses too, and then report the call as a fault. The plain build runs it.
    GTEST_SKIP() << "the sanitizers' own checks need the descriptors this case takes away";
#endif
    ASSERT_GE(ends[0], 0);
    // The limit is the process's: lowered in a child process of its own, this one keeps its own.
    zeltest::expectNoFailureInChildProcess(
        [this]() -> juce::String
        {
            zeltest::LogCapture log;
            if (!GetParam().provoke(*this))
                return "could not bring the watch to fail";
            if (!eventually([&] { return !log.getLines().isEmpty(); }))
                return "nothing logged";
            // Anything said twice would come while the watch goes.
            watch.reset();
            if (log.getLines() != juce::StringArray(GetParam().line))
                return "logged: " + log.getLines().joinIntoString(" | ");
            return {};
        });
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SocketWatchFailureTest,
    ::testing::Values(
        // No descriptor is left for the pipe that stops the thread: no thread starts.
        LimitCase{"pipe2", "Socket watch not started: pipe2 failed: Too many open files",
                  [](SocketWatchTest& test)
                  {
                      if (!test.limit.emplace(zeltest::ScopedDescriptorLimit::leaving(0)).isSet())
                          return false;
                      test.startWatching();
                      test.send();
                      return true;
                  }},
        // poll refuses more descriptors than the limit: the thread ends at its next poll. An invalid
        // descriptor would not do: poll reports that in the descriptor's events, not as an error.
        LimitCase{"poll", "Socket watch ended: poll failed: Invalid argument",
                  [](SocketWatchTest& test)
                  {
                      // Woken, the thread waits for the reader; read, it polls again, over the limit.
                      test.startWatching();
                      test.send();
                      if (!test.wokenTimes(1) || !test.limit.emplace(1).isSet())
                          return false;
                      test.watch->read();
                      return true;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

#include "app/platform/SocketWatch.h"

namespace
{

/** Generous: it only bounds a hang. */
constexpr auto deadline = std::chrono::seconds(60);

/** A socket pair and a watch on one end, counting its wake-ups. */
class SocketWatchTest : public ::testing::Test
{
protected:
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

} // namespace

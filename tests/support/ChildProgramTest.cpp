#include "support/ChildProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr int deadlineMs = 60000;

struct ProcessEntry
{
    char state = 0;
    unsigned long long start = 0;
};

/** The state letter and start time /proc shows for the id; a state of 0 when no process has it. */
ProcessEntry entryOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
        return {};
    // The fields after the name: the state is the file's third, the start time its 22nd.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    ProcessEntry entry;
    fields >> entry.state;
    std::string skipped;
    for (int field = 4; field < 22; ++field)
        fields >> skipped;
    fields >> entry.start;
    return entry;
}

TEST(ChildProgram, ARunningProgramTakesTheSignalAndNothingIsSentOnceItHasBeenWaitedFor)
{
    zeltest::ChildProgram child({"sleep", "600"});
    ASSERT_TRUE(child.isStarted());
    EXPECT_TRUE(child.isRunning());
    EXPECT_TRUE(child.signal(SIGTERM));
    const auto status = child.waitForExit(deadlineMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_FALSE(child.isRunning());
    EXPECT_FALSE(child.signal(SIGTERM));
}

TEST(ChildProgram, OneThatEndedByItselfKeepsItsIdUntilWaitedForAndTakesNoSignal)
{
    zeltest::ChildProgram child({"true"});
    ASSERT_TRUE(child.isStarted());
    ASSERT_TRUE(child.waitForEnd(deadlineMs));
    EXPECT_FALSE(child.isRunning());
    // Looking did not wait for it: the ended process still holds its id, which no other can take.
    EXPECT_EQ(entryOf(child.getPid()).state, 'Z');
    EXPECT_FALSE(child.signal(SIGKILL));

    const auto status = child.waitForExit(deadlineMs);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST(ChildProgram, ItsEndKillsAndWaitsForAProgramStillRunning)
{
    pid_t pid = 0;
    ProcessEntry started;
    {
        zeltest::ChildProgram child({"sleep", "600"});
        ASSERT_TRUE(child.isStarted());
        pid = child.getPid();
        started = entryOf(pid);
        ASSERT_NE(started.state, 0);
    }
    // Gone and waited for: the id names no process, or one started since.
    const auto now = entryOf(pid);
    EXPECT_TRUE(now.state == 0 || now.start != started.start) << "state " << now.state;
}

TEST(ChildProgram, AProgramThatCannotStartIsNeitherRunningNorSignalled)
{
    zeltest::ChildProgram child({"zel-no-such-program"});
    EXPECT_FALSE(child.isStarted());
    EXPECT_FALSE(child.isRunning());
    EXPECT_FALSE(child.signal(SIGTERM));
    EXPECT_FALSE(child.waitForExit(0).has_value());
}

} // namespace

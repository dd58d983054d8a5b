#include <gtest/gtest.h>

#include <optional>

#include "PolledXConnection.h"
#include "app/platform/XDisplayWatch.h"
#include "support/ChildProcessCase.h"
#include "support/ClientKiller.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/SanitizerBuild.h"
#include "support/ScopedDescriptorLimit.h"

namespace
{

/** What the process has left when the end of a watched connection is found, and what the watch
    says then. */
struct BreakCase
{
    const char* name;
    /** Descriptors left to open; none lowers the limit. */
    std::optional<int> descriptorsLeft;
    juce::StringArray logged;
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class XDisplayWatchTest : public ::testing::TestWithParam<BreakCase>
{
};

/** The server kills the connection's client; the end is found as the loop would find it, and the
    loop serves messages after. What went wrong, empty when nothing did. */
juce::String breakAWatchedConnection(const BreakCase& c)
{
    // The watch hooks the connection through the framework's Xlib, loaded as the program loads it.
    if (quorvel::XDisplayWatch::getFrameworkDisplay() == nullptr)
        return "no display";
    zeltest::PolledXConnection connection;
    if (!connection.isOpen())
        return "no connection of its own";
    int lost = 0;
    quorvel::XDisplayWatch::watch(connection.getDisplay(), [&] { ++lost; });
    if (!zeltest::ClientKiller::kill(connection.getWindow()))
        return "no connection to kill the client from";

    zeltest::LogCapture log;
    {
        std::optional<zeltest::ScopedDescriptorLimit> limit;
        if (c.descriptorsLeft &&
            !limit.emplace(zeltest::ScopedDescriptorLimit::leaving(*c.descriptorsLeft)).isSet())
            return "could not lower the descriptor limit";
        connection.readEvents();
    }
    if (!zeltest::runMessageLoopUntil([&] { return lost > 0; }))
        return "the owner never heard of the break";
    const auto reads = connection.getPolledReads();
    for (int round = 0; round < 5; ++round)
        if (!zeltest::deliverPostedMessages())
            return "a posted message never ran";
    if (lost != 1)
        return "the owner heard of the break " + juce::String(lost) + " times";
    if (const auto more = connection.getPolledReads() - reads; more != 0)
        return "the loop woke " + juce::String(more) + " times more for the broken connection";
    if (log.getLines() != c.logged)
        return "logged: " + log.getLines().joinIntoString(" | ");
    return {};
}

TEST_P(XDisplayWatchTest, ABrokenConnectionIsHeardOfOnceAndNoLongerWakesTheLoop)
{
#ifdef ZEL_UNDER_ASAN
    if (GetParam().descriptorsLeft)
        GTEST_SKIP() << "the sanitizers' own checks need the descriptors this case takes away";
#endif
    // A break the watch misses ends the process, and the limit is the process's: in a child.
    zeltest::expectNoFailureInChildProcess([] { return breakAWatchedConnection(GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, XDisplayWatchTest,
    ::testing::Values(
        // The descriptor is pointed at an event counter nothing raises.
        BreakCase{"quietened", std::nullopt, {}},
        // No descriptor is left for the counter: the loop stops polling the socket instead.
        BreakCase{
            "outOfDescriptors", 0,
            juce::StringArray("X display watch: cannot quieten a broken connection: Too many open files")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

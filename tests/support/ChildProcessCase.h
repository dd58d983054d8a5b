#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace zeltest
{

/** Runs a case in a child process of its own, for what this process must not keep or might not
    survive (a lowered limit, a product registered for good, a connection whose loss may end the
    process), and expects the child to end without a failure. The case returns what went wrong,
    empty when nothing did; the child writes it to stderr, which the failure shows. */
inline void expectNoFailureInChildProcess(const std::function<juce::String()>& runCase)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto failure = runCase();
            std::fputs(failure.toRawUTF8(), stderr);
            std::fflush(stderr);
            std::_Exit(failure.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace zeltest
